#pragma once

// Whether the control under a press's point is the one the calibration found
// there ([CONTROLS]): after a Tavrino update moves its buttons, a press at the
// old offset lands on whatever control is there now, inside the same screen,
// where every other check passes. Reads only; the link and the inspector
// compare through here.

#include <string>
#include <string_view>

#include "driver/link_step.h"
#include "driver/window_system.h"
#include "settings/link_settings.h"

namespace tavrino {

// What [CONTROLS] expects at one point: the class, and for a button its
// caption. An empty text is not compared.
struct ExpectedControl {
  std::string ClassName;
  std::string Text;
  bool Checked() const { return !ClassName.empty() || !Text.empty(); }
};

// The keys of `step`'s point; the telephone field has a class only, as its
// text is the field check's.
ExpectedControl ExpectedControlAt(const ControlSettings& controls, LinkStep step);

// True when the texts are the same apart from the letter case of ASCII
// letters, as the window system's own lookups compare classes (a class is
// registered once whatever the case it is asked by) and captions. A text with
// a byte above 127 is compared byte for byte: folding would take a Shift-JIS
// trail byte for a letter and make two characters one.
bool SameWindowText(std::string_view expected, std::string_view found);

enum class ControlMatch {
  NotChecked,    // no [CONTROLS] key for this point
  Matches,       // the class and the caption are the ones expected
  ClassDiffers,  // another class of control, or no window of Tavrino's there
  TextDiffers,   // the class expected, with another caption
};

struct ControlComparison {
  ControlMatch Match = ControlMatch::NotChecked;
  // The deepest window of the source's own tree at the point (the source
  // itself for a control drawn without a window of its own); kNoWindow when
  // the point is outside it.
  WindowHandle Found = kNoWindow;
  std::string FoundClass;  // 8-bit, as the system reports it
  bool Differs() const { return Match == ControlMatch::ClassDiffers || Match == ControlMatch::TextDiffers; }
};

// Compares the deepest window of `source`'s own tree at `at` with `expected`.
// The caption is read only when a text is expected and the class did not
// differ already, and is never kept: a field may hold a caller's number.
ControlComparison CompareControlAt(WindowTree& windows, WindowHandle source, Point at,
                                   const ExpectedControl& expected);

}  // namespace tavrino
