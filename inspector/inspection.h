#pragma once

// What TavrinoLink would find if it linked now, gathered without sending any
// input, pinning or changing anything in the target.

#include <optional>
#include <string>
#include <vector>

#include "driver/control_check.h"
#include "driver/link_outcome.h"
#include "driver/link_step.h"
#include "driver/window_system.h"
#include "inspector/window_text.h"
#include "settings/link_settings.h"

namespace tavrino {

struct WindowInfo {
  WindowHandle Handle = kNoWindow;
  std::string ClassName;  // 8-bit, as the target reports it
  std::string Caption;    // 8-bit; empty, and never read, when TextHidden
  // A control whose text may be a caller's data (ShowsText): only its length
  // in characters is known.
  bool TextHidden = false;
  std::uint32_t TextLength = 0;
  std::optional<WindowRect> Rect;
};

// Reads a window's class, frame and, where its place allows, its caption.
WindowInfo Describe(Uses<WindowTree, WindowState> windows, WindowHandle window, WindowPlace place);

// A visible top-level window, to pick Tavrino's main window from when the
// settings do not find it.
struct TopLevelEntry {
  WindowInfo Window;
  std::string ProcessName;  // 8-bit file name of the owner's executable; "" when it cannot be read
};

// A desktop has a few dozen visible top-level windows; a broken one with
// thousands must not bury the report.
inline constexpr std::size_t kMaxListedTopLevel = 100;

struct CountedMenuWindow {
  WindowInfo Window;
  int Depth = 1;  // 1: a direct child of the MDI client, the only ones the menu lookup sees
};

// One window of the tree under the MDI client, in pre-order.
struct TreeEntry {
  WindowInfo Window;
  int Depth = 1;
  // Relative to the parent's outer frame: the same origin as the click offsets.
  WindowRect RelativeRect;
  bool Visible = true;
};

enum class PointVerdict {
  Hit,        // the expected window or one of its children is there
  Elsewhere,  // another window of Tavrino, or nothing of Tavrino
  OffScreen,  // on no monitor: the click would go nowhere
};

struct ClickPointCheck {
  LinkStep Step = LinkStep::MenuButton;
  Point Offset;
  WindowRect Base;  // the outer frame the offset is added to
  Point Screen;
  WindowInfo Expected;
  PointVerdict Verdict = PointVerdict::Hit;
  WindowInfo InTarget;  // what lies there inside Tavrino's own windows
  // The control under the point against [CONTROLS]; ControlFound describes
  // the window compared (its text only when it is a button's).
  ExpectedControl ControlExpected;
  ControlComparison Control;
  WindowInfo ControlFound;
  // A window of another program in front of the point right now.
  std::optional<WindowInfo> CoveredBy;
  bool CoverIsTopMost = false;
};

struct Preflight {
  // nullopt: could not be read.
  std::optional<IntegrityLevel> Target;
  std::optional<IntegrityLevel> Own;
  std::optional<bool> InputDesktopIsOurs;
  bool TargetResponding = true;
  bool ButtonsSwapped = false;
  bool MainMinimized = false;
  bool MainHidden = false;
};

struct Inspection {
  std::optional<WindowInfo> Main;
  // The file name of the main window's program (8-bit), for [TARGET] PROCESS.
  std::string MainProcessName;
  std::vector<WindowInfo> MainCandidates;  // near misses, only when Main is missing
  // Only when Main is missing: every visible top-level window, front to back,
  // at most kMaxListedTopLevel; TopLevelCount counts them all.
  std::vector<TopLevelEntry> TopLevel;
  std::size_t TopLevelCount = 0;
  std::optional<WindowInfo> MdiClient;
  bool MenuCounted = false;
  std::int32_t MenuCount = 0;
  std::vector<CountedMenuWindow> MenuWindows;
  bool MenuLookedUp = false;
  std::optional<WindowInfo> Menu;
  std::vector<WindowInfo> MenuCandidates;
  bool SearchLookedUp = false;
  std::optional<WindowInfo> Search;
  std::vector<WindowInfo> SearchCandidates;
  // The menu is open and the search screen not yet: TavrinoLink looks for it
  // only after pressing the menu button, so it cannot be checked now.
  bool SearchDeferred = false;
  // The first lookup that fails stops TavrinoLink with that failure's message.
  std::optional<LinkFailure> Failure;
  std::vector<TreeEntry> Tree;
  std::vector<ClickPointCheck> Points;
  std::optional<Preflight> Checks;  // present once the main window is found
  // STOP_STEP as read: 1 to 4 halt every link at that point.
  std::int32_t StopStep = 0;
  // Set by the caller, who reads the file: the settings file looks saved as
  // UTF-8, so its Japanese texts reach the lookups as mojibake.
  bool SettingsLookUtf8 = false;
  // [TARGET] PROCESS passed over the window with the class and caption: the
  // file name of that window's program ("" when it cannot be read); nullopt
  // when there was none, or PROCESS is empty.
  std::optional<std::string> OtherProgram;
  // [CHECK] VERIFY=2: no search unless the telephone field was read back.
  bool FieldRequired = false;
};

// Why a PC would not link although Tavrino is there: every link halts at a
// point, the settings file was saved as UTF-8, a control under a point is not
// the one [CONTROLS] names, VERIFY=2 with a telephone field the link cannot
// read back, or [TARGET] PROCESS names another program than Tavrino's window's.
enum class NotReadyReason { StopStep, Utf8Settings, ControlDiffers, FieldUnreadable, ProcessDiffers };
std::vector<NotReadyReason> NotReadyReasons(const Inspection& inspection);

// The link can read the telephone field back at this point: a text box of
// the search screen lies there (TelFieldAt's rule).
bool FieldReadable(const ClickPointCheck& tel);

// Makes TavrinoLink's lookups in TavrinoLink's order, through the same
// read-only queries, and checks what it would click.
Inspection Inspect(WindowQueries windows, const LinkSettings& settings);

// 0: every lookup succeeds and every point hits. 1: a lookup fails
// (TavrinoLink shows an error). 2: a click point misses its window or lies
// off every screen. 5: not ready (NotReadyReasons), before 1 when the file
// looks like UTF-8, which explains a failed lookup. 3: the search screen is
// not open yet, so its three points could not be checked.
int ExitCodeOf(const Inspection& inspection);

}  // namespace tavrino
