/*
 * Runs the link's lookups one after another against the live windows and records what each found,
 * then turns that record into reasons and an exit code. Inspect goes from the main window to the
 * MDI client, the menu count, the menu and the search screen, and returns early at a lookup that
 * fails, with Failure set and, where a window was looked for by name, near matches. Points are
 * checked as their screens are found. NotReadyReasons and ExitCodeOf read only the finished
 * Inspection, so a caller must set SettingsLookUtf8 before calling them.
 */
#include "inspector/inspection.h"

#include "driver/link_checks.h"
#include "driver/locate.h"
#include "driver/program_file.h"
#include "inspector/exit_codes.h"
#include "inspector/near_match.h"

namespace tavrino {
namespace {

constexpr int kMaxTreeDepth = 12;  // a loop in a broken tree must not hang the report
// A report of a hung Tavrino should not wait long for it: shorter than the
// link's own kRespondingTimeoutMs, which must not take a slow Tavrino for a hung one.
constexpr std::uint32_t kReportRespondingTimeoutMs = 2000;

// An empty setting gives nothing to compare with, so it must not make a window a candidate. Exact
// equality counts too, because the other field may be the one that kept the lookup from matching.
bool FieldIsClose(const std::string& wanted, const std::string& found) {
  if (wanted.empty()) return false;
  return IsNearMatch(wanted, found) || wanted == found;
}

// Windows that are probably the one meant, for a lookup that found nothing.
std::vector<WindowInfo> Candidates(Uses<WindowTree, WindowState> system, const std::vector<WindowHandle>& windows,
                                   WindowPlace place, const std::string& className, const std::string& caption) {
  std::vector<WindowInfo> result;
  for (const WindowHandle window : windows) {
    WindowInfo info = Describe(system, window, place);
    // One close field is enough: a window with the right class and a changed caption is still
    // listed.
    if (FieldIsClose(className, info.ClassName) || FieldIsClose(caption, info.Caption)) {
      result.push_back(std::move(info));
    }
  }
  return result;
}

// Appends each child before descending into it, which gives the pre-order that Depth relies on to
// show nesting. Called with depth 1 for the MDI client's direct children; entries go down to depth
// 12 and no further.
void WalkTree(Uses<WindowTree, WindowState> system, WindowHandle parent, const WindowRect& parentRect, int depth,
              std::vector<TreeEntry>& tree) {
  if (depth > kMaxTreeDepth) return;
  for (const WindowHandle child : system.Get<WindowTree>().Children(parent)) {
    TreeEntry entry;
    entry.Window = Describe(system, child, depth == 1 ? WindowPlace::MdiChild : WindowPlace::Control);
    entry.Depth = depth;
    entry.Visible = system.Get<WindowState>().IsWindowVisible(child);
    // A frame that cannot be read is replaced by a default rectangle, so the walk goes on, but the
    // relative positions of this window and its children then say nothing about the screen.
    const WindowRect rect = entry.Window.Rect.value_or(WindowRect{});
    // Both edges are shifted by the parent's corner, so the size is kept: a child from 130 to 230
    // in a parent starting at 100 becomes 30 to 130.
    entry.RelativeRect = {rect.Left - parentRect.Left, rect.Top - parentRect.Top, rect.Right - parentRect.Left,
                          rect.Bottom - parentRect.Top};
    tree.push_back(entry);
    WalkTree(system, child, rect, depth + 1, tree);
  }
}

// `screen` is where the driver would click; the frame is read once more here
// only to show the offset's origin.
ClickPointCheck CheckPoint(Uses<WindowTree, WindowState, InputState> system, WindowHandle main, WindowHandle mdi,
                           LinkStep step, const WindowInfo& expected, Point offset, Point screen,
                           const ControlSettings& controls) {
  WindowTree& tree = system.Get<WindowTree>();
  ClickPointCheck check;
  check.ControlExpected = ExpectedControlAt(controls, step);
  // The control is compared before the off-screen return below, so these fields are filled
  // whatever the verdict.
  check.Control = CompareControlAt(tree, expected.Handle, screen, check.ControlExpected);
  if (check.Control.Found != kNoWindow) {
    check.ControlFound = Describe(system, check.Control.Found, PlaceOf(tree, check.Control.Found, mdi));
  }
  check.Step = step;
  check.Offset = offset;
  check.Expected = expected;
  check.Base = expected.Rect.value_or(WindowRect{});
  check.Screen = screen;
  const WindowHandle inTarget = tree.WindowAtPointWithin(main, check.Screen.X, check.Screen.Y);
  if (inTarget != kNoWindow) check.InTarget = Describe(system, inTarget, PlaceOf(tree, inTarget, mdi));
  // Decided ahead of hit or miss, and without looking for a covering window, which has no meaning
  // at a position no monitor shows.
  if (!system.Get<InputState>().IsOnAnyScreen(check.Screen.X, check.Screen.Y)) {
    check.Verdict = PointVerdict::OffScreen;
    return check;
  }
  // Judged within the main window's own tree, so another program's window lying in front does not
  // turn a hit into a miss; that is recorded separately in CoveredBy.
  check.Verdict = (inTarget != kNoWindow && IsSelfOrDescendant(tree, inTarget, expected.Handle))
                      ? PointVerdict::Hit
                      : PointVerdict::Elsewhere;
  const WindowHandle now = tree.WindowAtPoint(check.Screen.X, check.Screen.Y);
  // A window below main is not a cover, even when it is the wrong one for this point: the verdict
  // already tells that. For a foreign window the top-level one is described, since the point may
  // lie on one of its children.
  if (now != kNoWindow && !IsSelfOrDescendant(tree, now, main)) {
    const WindowHandle root = tree.TopLevelOf(now);
    check.CoveredBy = Describe(system, root, WindowPlace::TopLevel);
    check.CoverIsTopMost = system.Get<WindowState>().IsTopMost(root);
  }
  return check;
}

void ListTopLevel(Uses<WindowTree, WindowState, ProcessFacts> system, Inspection& result) {
  for (const WindowHandle window : system.Get<WindowTree>().Children(kNoWindow)) {
    if (!system.Get<WindowState>().IsWindowVisible(window)) continue;
    // Counted before the limit is applied, so the total stays true: with 130 visible windows the
    // list holds 100 and TopLevelCount is 130.
    if (++result.TopLevelCount > kMaxListedTopLevel) continue;
    result.TopLevel.push_back(
        {Describe(system, window, WindowPlace::TopLevel), system.Get<ProcessFacts>().OwnerProcessName(window)});
  }
}

}  // namespace

// For kNoWindow the result holds only the handle and defaults. The class is read first because
// ShowsText needs it, with the place, to decide whether the text may be read; if not, only its
// length is asked for.
WindowInfo Describe(Uses<WindowTree, WindowState> windows, WindowHandle window, WindowPlace place) {
  WindowTree& tree = windows.Get<WindowTree>();
  WindowState& state = windows.Get<WindowState>();
  WindowInfo info;
  info.Handle = window;
  if (window == kNoWindow) return info;
  info.ClassName = tree.ClassName(window);
  if (ShowsText(place, info.ClassName)) {
    info.Caption = tree.Caption(window);
  } else {
    info.TextHidden = true;
    info.TextLength = state.TextLength(window);
  }
  info.Rect = state.GetWindowRect(window);
  return info;
}

namespace {

// These facts are for the report alone: neither Failure, NotReadyReasons nor ExitCodeOf takes them
// into account.
Preflight ReadPreflight(Uses<WindowState, ProcessFacts, Answering, InputState> system, WindowHandle main) {
  ProcessFacts& processes = system.Get<ProcessFacts>();
  WindowState& state = system.Get<WindowState>();
  Preflight checks;
  checks.Target = processes.OwnerIntegrity(main);
  checks.Own = processes.OwnIntegrity();
  checks.InputDesktopIsOurs = processes.InputDesktopIsOurs();
  checks.TargetResponding = system.Get<Answering>().IsResponding(main, kReportRespondingTimeoutMs);
  checks.ButtonsSwapped = system.Get<InputState>().MouseButtonsSwapped();
  checks.MainMinimized = state.IsMinimized(main);
  checks.MainHidden = !state.IsWindowVisible(main);
  return checks;
}

// The search screen and its three points, the last of the link's lookups.
void InspectSearchScreen(Uses<WindowTree, WindowState, InputState> system, const LinkSettings& settings,
                         WindowHandle main, WindowHandle mdi, const std::vector<WindowHandle>& mdiChildren,
                         Inspection& result) {
  // Set before the lookup, so an empty Search with this flag means looked for and not found, and
  // without it never reached.
  result.SearchLookedUp = true;
  const WindowHandle search = FindSearchWindow(system, mdi, settings);
  if (search == kNoWindow) {
    result.SearchCandidates =
        Candidates(system, mdiChildren, WindowPlace::MdiChild, settings.FindClass, settings.FindCaption);
    // With the menu up, the link looks for the search screen only after
    // pressing the menu button; its absence now is not yet a failure.
    if (NeedsMenuClick(result.MenuCount)) {
      result.SearchDeferred = true;
    } else {
      result.Failure = LinkFailure::SearchScreenMissing;
    }
    return;
  }
  result.Search = Describe(system, search, WindowPlace::MdiChild);
  if (const auto points = SearchScreenClickPoints(system, search, settings)) {
    result.Points.push_back(CheckPoint(system, main, mdi, LinkStep::ClearButton, *result.Search,
                                       settings.ClearButtonPos, points->ClearButton, settings.Controls));
    result.Points.push_back(CheckPoint(system, main, mdi, LinkStep::TelField, *result.Search, settings.TelPos,
                                       points->Tel, settings.Controls));
    result.Points.push_back(CheckPoint(system, main, mdi, LinkStep::SearchButton, *result.Search,
                                       settings.FindButtonPos, points->FindButton, settings.Controls));
  }
}

}  // namespace

// An early return leaves the later fields at their defaults. MenuCounted, MenuLookedUp and
// SearchLookedUp keep such a default apart from a real result, such as a menu count of 0.
Inspection Inspect(WindowQueries windows, const LinkSettings& settings) {
  Inspection result;
  result.StopStep = settings.StopStep;
  result.FieldRequired = settings.Verify == VerifyMode::Required;
  WindowTree& tree = windows.Get<WindowTree>();

  const WindowHandle main = FindMainWindow(windows, settings);
  if (main == kNoWindow) {
    result.Failure = LinkFailure::TavrinoNotRunning;
    // A window with the class and the caption that [TARGET] PROCESS passed over.
    if (!settings.Process.empty()) {
      // Repeats the lookup by class and caption alone, without the program name. If that finds a
      // window of another program, PROCESS is what ruled it out; its name is kept even when empty,
      // since having a value at all is the signal.
      const WindowHandle named = tree.FindChildWindow(kNoWindow, settings.MainClass, settings.MainCaption);
      const std::string program = named == kNoWindow ? std::string()
                                                     : windows.Get<ProcessFacts>().OwnerProcessName(named);
      if (named != kNoWindow && !SameProgramFile(settings.Process, program)) result.OtherProgram = program;
    }
    result.MainCandidates =
        Candidates(windows, tree.Children(kNoWindow), WindowPlace::TopLevel, settings.MainClass, settings.MainCaption);
    ListTopLevel(windows, result);
    return result;
  }
  result.Main = Describe(windows, main, WindowPlace::TopLevel);
  result.MainProcessName = windows.Get<ProcessFacts>().OwnerProcessName(main);

  result.Checks = ReadPreflight(windows, main);

  const WindowHandle mdi = FindMdiClient(windows, main);
  if (mdi == kNoWindow) {
    result.Failure = LinkFailure::NoMdiClient;
    return result;
  }
  result.MdiClient = Describe(windows, mdi, WindowPlace::MdiArea);
  WalkTree(windows, mdi, result.MdiClient->Rect.value_or(WindowRect{}), 1, result.Tree);

  // The count is the driver's own; the list beside it is the same comparison
  // over the tree just read, to show which windows were counted and how deep.
  result.MenuCount = CountMenuWindowsBelow(windows, mdi, settings.MenuClass);
  result.MenuCounted = true;
  for (const TreeEntry& entry : result.Tree) {
    // Takes matches at every depth of the tree, deeper ones included, which FindMenuWindow does
    // not see; Depth lets the report tell them apart.
    if (entry.Window.ClassName == settings.MenuClass) result.MenuWindows.push_back({entry.Window, entry.Depth});
  }
  if (!IsKnownMenuCount(result.MenuCount)) {
    result.Failure = LinkFailure::UnknownMenuState;
    return result;
  }

  // Direct children only, read once and shared as the pool of candidates for both the menu and the
  // search screen.
  const std::vector<WindowHandle> mdiChildren = tree.Children(mdi);
  if (NeedsMenuClick(result.MenuCount)) {
    result.MenuLookedUp = true;
    const WindowHandle menu = FindMenuWindow(windows, mdi, settings);
    if (menu == kNoWindow) {
      result.Failure = LinkFailure::MainMenuMissing;
      result.MenuCandidates =
          Candidates(windows, mdiChildren, WindowPlace::MdiChild, settings.MenuClass, settings.MenuCaption);
      return result;
    }
    result.Menu = Describe(windows, menu, WindowPlace::MdiChild);
    if (const auto point = MenuButtonPoint(windows, menu, settings)) {
      result.Points.push_back(CheckPoint(windows, main, mdi, LinkStep::MenuButton, *result.Menu, settings.MenuButtonPos,
                                         *point, settings.Controls));
    }
  }

  // Reached with the menu closed, or open and found. In the second case a missing search screen is
  // deferred instead of failing.
  InspectSearchScreen(windows, settings, main, mdi, mdiChildren, result);
  return result;
}

// Several reasons can apply at once, and they are listed in the order of the tests here, not by
// weight.
std::vector<NotReadyReason> NotReadyReasons(const Inspection& inspection) {
  std::vector<NotReadyReason> reasons;
  if (inspection.SettingsLookUtf8) reasons.push_back(NotReadyReason::Utf8Settings);
  // Only the halt steps halt: any other value links as 0 does.
  if (inspection.OtherProgram) reasons.push_back(NotReadyReason::ProcessDiffers);
  // Steps 1 and 4 both count, while 0, 5 or a negative value gives no reason.
  if (inspection.StopStep >= 1 && inspection.StopStep <= 4) reasons.push_back(NotReadyReason::StopStep);
  if (inspection.FieldRequired) {
    for (const auto& point : inspection.Points) {
      // Needs a telephone point to judge: if the search screen was not found there is none, and no
      // reason is added.
      if (point.Step == LinkStep::TelField && !FieldReadable(point)) reasons.push_back(NotReadyReason::FieldUnreadable);
    }
  }
  for (const auto& point : inspection.Points) {
    if (point.Control.Differs()) {
      reasons.push_back(NotReadyReason::ControlDiffers);
      // One reason stands for all differing controls; the single points carry the details.
      break;
    }
  }
  return reasons;
}

// A hit also covers the search window itself, which is no text box, so the handle found must
// differ from the expected one before its class is tested.
bool FieldReadable(const ClickPointCheck& tel) {
  return tel.Verdict == PointVerdict::Hit && tel.InTarget.Handle != tel.Expected.Handle &&
         HoldsTypedText(tel.InTarget.ClassName);
}

// The first match wins, so the order is the rule. A missed point with STOP_STEP at 2 gives 2, not
// 5, and a missed menu button gives 2 even when the search screen is deferred.
int ExitCodeOf(const Inspection& inspection) {
  // Each explains a main window not found.
  if (inspection.SettingsLookUtf8 || inspection.OtherProgram) return kExitNotReady;
  if (inspection.Failure) return kExitLinkFails;
  for (const auto& point : inspection.Points) {
    if (point.Verdict != PointVerdict::Hit) return kExitPointMissed;
  }
  // The UTF-8 and other-program cases have returned above, so what can still count here is a halt
  // step, an unreadable field or a differing control.
  if (!NotReadyReasons(inspection).empty()) return kExitNotReady;
  if (inspection.SearchDeferred) return kExitSearchUnchecked;
  return kExitOk;
}

}  // namespace tavrino
