#pragma once

// One pick of the pick mode: what lies under a point on the screen, where it
// sits in Tavrino's windows, and its block of the output. The calibration the
// picks make is calibration.h's; the keys' loop is the Win32 layer's
// (pick_mode.h).

#include <optional>
#include <string>

#include "driver/link_outcome.h"
#include "driver/window_system.h"
#include "inspector/inspection.h"
#include "settings/link_settings.h"

namespace tavrino {

// What the settings already make of the MDI child under the pointer.
enum class PickRole { Unknown, MainMenu, SearchScreen };

struct Pick {
  Point Screen;
  // The top-level window under the pointer; nullopt when there is none.
  std::optional<WindowInfo> TopLevel;
  std::string ProcessName;  // 8-bit
  bool MainFound = false;   // the settings find a main window somewhere
  bool IsMain = false;      // ... and it is TopLevel
  bool HasMdiArea = false;  // TopLevel has an MDI area, as TavrinoLink needs
  // The direct child of the MDI area under the pointer; nullopt when the
  // pointer is on none (the bare MDI area, a toolbar, another program).
  std::optional<WindowInfo> MdiChild;
  // The deepest window under the pointer inside MdiChild; nullopt when that
  // is MdiChild itself, as for a control drawn without a window of its own.
  std::optional<WindowInfo> Control;
  // The pointer's distance from MdiChild's outer frame: the click offset
  // TavrinoLink would need to press here. nullopt when the frame cannot be read.
  std::optional<Point> Offset;
  PickRole Role = PickRole::Unknown;
};

// Reads, sending nothing, what lies under `screen` and where it sits.
Pick PickAt(Uses<WindowTree, WindowState, ProcessFacts> windows, const LinkSettings& settings, Point screen);

// One pick's block of the output, numbered `number`: the windows under the
// pointer and the offset there. UTF-8, lines ended by "\n".
std::string FormatPick(const Pick& pick, int number, const ToUtf8Function& toUtf8);

// The key that records a point and the key that ends the pick mode, as
// virtual-key codes and as their names. A hot key is taken from every program
// on the desktop while the inspector runs: two function keys nobody types in
// while calibrating, not Esc, which every dialog box needs.
inline constexpr unsigned kPickKey = 0x77;    // VK_F8
inline constexpr unsigned kFinishKey = 0x79;  // VK_F10
inline constexpr char kPickKeyName[] = "F8";
inline constexpr char kFinishKeyName[] = "F10";

}  // namespace tavrino
