#pragma once

// The lookups of a link, one function per step, each returning what it found
// and sending no input. The link is built from them, and a program that only
// inspects Tavrino makes exactly the same lookups with them.

#include <cstdint>
#include <optional>
#include <string>

#include "driver/window_system.h"
#include "settings/link_settings.h"

namespace tavrino {

inline constexpr char kMdiClientClass[] = "MDIClient";

// Tavrino's main window: the front-most top-level window with MainClass and
// MainCaption whose program may be Tavrino (IsTavrinoProgram); a window of
// another program in front of it is passed over.
WindowHandle FindMainWindow(Uses<WindowTree, ProcessFacts> windows, const LinkSettings& settings);
// False when the window's program is not Tavrino: it runs below medium
// integrity (a sandbox, whatever its window says), or PROCESS names another
// program file than the one it runs (one whose file cannot be read included).
bool IsTavrinoProgram(ProcessFacts& processes, WindowHandle window, const LinkSettings& settings);
// The MDI client area: a direct child of the main window of class "MDIClient", any caption.
WindowHandle FindMdiClient(WindowTree& tree, WindowHandle mainWindow);
// Windows of class `menuClass` anywhere below the MDI client, children and
// their children alike; the class is compared byte for byte (case counts).
std::int32_t CountMenuWindowsBelow(WindowTree& tree, WindowHandle mdiClient, const std::string& menuClass);
// 1: the main menu is up and its button opens the search screen; 2: the search
// screen is up already. Any other count is a Tavrino the link does not know.
inline bool IsKnownMenuCount(std::int32_t count) { return count == 1 || count == 2; }
inline bool NeedsMenuClick(std::int32_t count) { return count == 1; }

// The menu and search windows: direct children of the MDI client only.
WindowHandle FindMenuWindow(WindowTree& tree, WindowHandle mdiClient, const LinkSettings& settings);
WindowHandle FindSearchWindow(WindowTree& tree, WindowHandle mdiClient, const LinkSettings& settings);

// The frame's top-left plus the offset; a sum beyond 32 bits stops at the
// nearest 32-bit value, so the point stays on the side the offset points to.
Point OffsetFrom(const WindowRect& frame, Point offset);

// Where the link clicks; nullopt when the window's frame cannot be read (it
// closed after it was found).
std::optional<Point> MenuButtonPoint(WindowState& state, WindowHandle menuWindow, const LinkSettings& settings);
struct SearchScreenPoints {
  Point ClearButton;
  Point Tel;
  Point FindButton;
  WindowRect Frame;  // the one reading all three come from
};
// All three from one reading of the search window's frame.
std::optional<SearchScreenPoints> SearchScreenClickPoints(WindowState& state, WindowHandle searchWindow,
                                                          const LinkSettings& settings);

}  // namespace tavrino
