#pragma once

// The pick mode's computation: from a point on the screen and the windows
// there to the lines an administrator pastes into the settings file. The keys
// and the message loop are the Win32 layer's (pick_mode.h).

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
Pick PickAt(WindowQueries& windows, const LinkSettings& settings, Point screen);

// One pick's block of the output, numbered `number`: the windows under the
// pointer and the offset there. UTF-8, lines ended by "\n".
std::string FormatPick(const Pick& pick, int number, const ToUtf8Function& toUtf8);

// A calibration in the pick mode: the four points in the order the link
// presses them, one pick each. The tool names the point it records next, so a
// pick on the search screen gives the lines of one control only, never three
// pairs of one offset. After the fourth point it prints the whole [COMMON]
// section: pasted below an old one it would count for nothing (the first
// section of a name and the first key win), so it replaces it.
class Calibration {
 public:
  // AUTO_LINK and WAIT_SEC of `settings` go into the [COMMON] section as they were read.
  explicit Calibration(const LinkSettings& settings);

  // The point the next pick is taken as.
  LinkStep Next() const { return m_next; }
  // True when some points of the round are recorded and others are not.
  bool InProgress() const { return m_next != LinkStep::MenuButton; }

  // Takes `pick` as the point Next() names when it can stand for it and
  // prints its settings lines, then what to point at next; otherwise says why
  // not and asks for the same point again. UTF-8.
  std::string Take(const Pick& pick, const ToUtf8Function& toUtf8);

  // "Point at ... and press F8", for the point Next() names.
  std::string Prompt() const;

 private:
  std::string Record(const Pick& pick, const ToUtf8Function& toUtf8);

  LinkSettings m_result;
  LinkStep m_next = LinkStep::MenuButton;
  WindowHandle m_main = kNoWindow;
  WindowHandle m_menu = kNoWindow;
  WindowHandle m_search = kNoWindow;
};

// The [COMMON] section that holds `settings`, in the order of the sample
// file, every line as the reader reads it back. UTF-8, lines ended by "\n".
std::string CommonSection(const LinkSettings& settings, const ToUtf8Function& toUtf8);

// "KEY=value" for an 8-bit value, in quotes when the profile reader would
// otherwise change it (blanks at either end are dropped, one pair of matching
// quotes is taken off).
std::string SettingsLine(const std::string& key, const std::string& ansiValue, const ToUtf8Function& toUtf8);

// The key that records a point and the key that ends the pick mode, as
// virtual-key codes and as their names. A hot key is taken from every program
// on the desktop while the inspector runs: two function keys nobody types in
// while calibrating, not Esc, which every dialog box needs.
inline constexpr unsigned kPickKey = 0x77;    // VK_F8
inline constexpr unsigned kFinishKey = 0x79;  // VK_F10
inline constexpr char kPickKeyName[] = "F8";
inline constexpr char kFinishKeyName[] = "F10";

// What the pick mode says before the first pick, and when it ends.
std::string PickIntroText();
std::string PickEndText(int picks, const Calibration& calibration);

}  // namespace tavrino
