#pragma once

// Which windows' texts the inspector may print. Reports get pasted into
// e-mails and tickets, and Tavrino's fields hold the last caller's number and
// the name on an open record: a control's text is never read, only counted.

#include <string_view>

#include "driver/window_system.h"

namespace tavrino {

enum class WindowPlace {
  TopLevel,  // MAIN_CAPTION names one of these
  MdiArea,   // the MDI area itself
  MdiChild,  // a direct child of the MDI area: MENU_CAPTION and FIND_CAPTION name these
  Control,   // anything else: a field, a label, a panel, a button, a status bar
};

// True for top-level windows, the MDI area, its direct children and buttons:
// their texts are what the settings and a reader of the report need. A button
// is a class whose name contains "button" in any letter case (Button, TButton,
// TSpeedButton); a button class named otherwise (TBitBtn) gets the length
// only, which is the safe side. Every other control gets the length only,
// whatever its class is called: Tavrino's fields need not be of class "Edit".
bool ShowsText(WindowPlace place, std::string_view className);

// Where `window` sits; `mdiArea` is kNoWindow when no MDI area is known.
WindowPlace PlaceOf(WindowTree& tree, WindowHandle window, WindowHandle mdiArea);

}  // namespace tavrino
