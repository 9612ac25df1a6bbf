#include "inspector/inspection.h"

#include "driver/locate.h"
#include "inspector/near_match.h"

namespace tavrino {
namespace {

constexpr int kMaxTreeDepth = 12;  // a loop in a broken tree must not hang the report

WindowInfo Describe(InspectorSystem& system, WindowHandle window) {
  WindowInfo info;
  info.Handle = window;
  if (window == kNoWindow) return info;
  info.ClassName = system.ClassName(window);
  info.Caption = system.Caption(window);
  info.Rect = system.WindowRectOf(window);
  return info;
}

bool FieldIsClose(const std::string& wanted, const std::string& found) {
  if (wanted.empty()) return false;
  return IsNearMatch(wanted, found) || wanted == found;
}

// Windows that are probably the one meant, for a lookup that found nothing.
std::vector<WindowInfo> Candidates(InspectorSystem& system, const std::vector<WindowHandle>& windows,
                                   const std::string& className, const std::string& caption) {
  std::vector<WindowInfo> result;
  for (const WindowHandle window : windows) {
    WindowInfo info = Describe(system, window);
    if (FieldIsClose(className, info.ClassName) || FieldIsClose(caption, info.Caption)) {
      result.push_back(std::move(info));
    }
  }
  return result;
}

bool IsSameOrDescendant(InspectorSystem& system, WindowHandle window, WindowHandle ancestor) {
  int guard = 0;
  for (WindowHandle w = window; w != kNoWindow && guard < 64; w = system.Parent(w), ++guard) {
    if (w == ancestor) return true;
  }
  return false;
}

WindowHandle RootOf(InspectorSystem& system, WindowHandle window) {
  WindowHandle root = window;
  int guard = 0;
  for (WindowHandle w = window; w != kNoWindow && guard < 64; w = system.Parent(w), ++guard) root = w;
  return root;
}

void WalkTree(InspectorSystem& system, WindowHandle parent, const WindowRect& parentRect, int depth,
              std::vector<TreeEntry>& tree) {
  if (depth > kMaxTreeDepth) return;
  for (const WindowHandle child : system.Children(parent)) {
    TreeEntry entry;
    entry.Window = Describe(system, child);
    entry.Depth = depth;
    entry.Visible = system.IsVisible(child);
    const WindowRect rect = entry.Window.Rect.value_or(WindowRect{});
    entry.RelativeRect = {rect.Left - parentRect.Left, rect.Top - parentRect.Top, rect.Right - parentRect.Left,
                          rect.Bottom - parentRect.Top};
    tree.push_back(entry);
    WalkTree(system, child, rect, depth + 1, tree);
  }
}

// `screen` is where the driver would click; the frame is read once more here
// only to show the offset's origin.
ClickPointCheck CheckPoint(InspectorSystem& system, WindowHandle main, ClickPointId id, const WindowInfo& expected,
                           Point offset, Point screen) {
  ClickPointCheck check;
  check.Id = id;
  check.Offset = offset;
  check.Expected = expected;
  check.Base = expected.Rect.value_or(WindowRect{});
  check.Screen = screen;
  // The driver adds in 32-bit arithmetic without bounds; wrap the same way.
  const WindowHandle inTarget = system.WindowAtPointWithin(main, check.Screen.X, check.Screen.Y);
  check.InTarget = Describe(system, inTarget);
  if (!system.IsOnAnyScreen(check.Screen.X, check.Screen.Y)) {
    check.Verdict = PointVerdict::OffScreen;
    return check;
  }
  check.Verdict = (inTarget != kNoWindow && IsSameOrDescendant(system, inTarget, expected.Handle)) ? PointVerdict::Hit
                                                                                                  : PointVerdict::Elsewhere;
  const WindowHandle now = system.WindowAtPoint(check.Screen.X, check.Screen.Y);
  if (now != kNoWindow && !IsSameOrDescendant(system, now, main)) {
    const WindowHandle root = RootOf(system, now);
    check.CoveredBy = Describe(system, root);
    check.CoverIsTopMost = system.IsTopMost(root);
  }
  return check;
}

}  // namespace

Inspection Inspect(WindowSystem& windows, InspectorSystem& system, const LinkSettings& settings) {
  Inspection result;

  const WindowHandle main = FindMainWindow(windows, settings);
  if (main == kNoWindow) {
    result.Failure = LinkFailure::NotRunning;
    result.MainCandidates = Candidates(system, system.TopLevelWindows(), settings.MainClass, settings.MainCaption);
    return result;
  }
  result.Main = Describe(system, main);

  Preflight checks;
  checks.Target = system.OwnerElevation(main);
  checks.Own = system.OwnElevation();
  checks.InputDesktopAvailable = system.InputDesktopAvailable();
  checks.TargetResponding = system.IsResponding(main);
  checks.ButtonsSwapped = system.MouseButtonsSwapped();
  checks.MainMinimized = system.IsMinimized(main);
  checks.MainHidden = !system.IsVisible(main);
  result.Checks = checks;

  const WindowHandle mdi = FindMdiClient(windows, main);
  if (mdi == kNoWindow) {
    result.Failure = LinkFailure::NoMdiClient;
    return result;
  }
  result.MdiClient = Describe(system, mdi);
  WalkTree(system, mdi, result.MdiClient->Rect.value_or(WindowRect{}), 1, result.Tree);

  // The count is the driver's own; the list beside it is the same comparison
  // over the tree just read, to show which windows were counted and how deep.
  result.MenuCount = CountMenuWindowsBelow(windows, mdi, settings.MenuClass);
  result.MenuCounted = true;
  for (const TreeEntry& entry : result.Tree) {
    if (entry.Window.ClassName == settings.MenuClass) result.MenuWindows.push_back({entry.Window, entry.Depth});
  }
  if (!IsKnownMenuCount(result.MenuCount)) {
    result.Failure = LinkFailure::MenuCountWrong;
    return result;
  }

  const std::vector<WindowHandle> mdiChildren = system.Children(mdi);
  if (NeedsMenuClick(result.MenuCount)) {
    result.MenuLookedUp = true;
    const WindowHandle menu = FindMenuWindow(windows, mdi, settings);
    if (menu == kNoWindow) {
      result.Failure = LinkFailure::MenuMissing;
      result.MenuCandidates = Candidates(system, mdiChildren, settings.MenuClass, settings.MenuCaption);
      return result;
    }
    result.Menu = Describe(system, menu);
    if (const auto point = MenuButtonPoint(windows, menu, settings)) {
      result.Points.push_back(
          CheckPoint(system, main, ClickPointId::MenuButton, *result.Menu, settings.MenuButtonPos, *point));
    }
  }

  result.SearchLookedUp = true;
  const WindowHandle search = FindSearchWindow(windows, mdi, settings);
  if (search == kNoWindow) {
    result.SearchCandidates = Candidates(system, mdiChildren, settings.FindClass, settings.FindCaption);
    // With the menu up, the link looks for the search screen only after
    // pressing the menu button; its absence now is not yet a failure.
    if (NeedsMenuClick(result.MenuCount)) {
      result.SearchDeferred = true;
    } else {
      result.Failure = LinkFailure::SearchMissing;
    }
    return result;
  }
  result.Search = Describe(system, search);
  if (const auto points = SearchScreenClickPoints(windows, search, settings)) {
    result.Points.push_back(CheckPoint(system, main, ClickPointId::ClearButton, *result.Search,
                                       settings.ClearButtonPos, points->ClearButton));
    result.Points.push_back(
        CheckPoint(system, main, ClickPointId::TelField, *result.Search, settings.TelPos, points->Tel));
    result.Points.push_back(CheckPoint(system, main, ClickPointId::SearchButton, *result.Search,
                                       settings.FindButtonPos, points->FindButton));
  }
  return result;
}

int ExitCodeOf(const Inspection& inspection) {
  if (inspection.Failure != LinkFailure::None) return 1;
  for (const auto& point : inspection.Points) {
    if (point.Verdict != PointVerdict::Hit) return 2;
  }
  if (inspection.SearchDeferred) return 3;
  return 0;
}

}  // namespace tavrino
