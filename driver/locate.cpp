/*
 * Finds the windows a link works on and turns configured offsets into screen points. The steps
 * narrow down: the main window gives the MDI client, which gives the menu count and the menu or
 * search window, whose frame gives the points to click. No state is kept between calls, so each
 * answer holds only for the moment it was read.
 */
#include "driver/locate.h"

#include <limits>

#include "driver/program_file.h"
#include "driver/telephone_number.h"

namespace tavrino {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// As FindChildWindow compares a class or a caption, for the ASCII letters a
// class name and most captions are made of; a double-byte character is
// compared as it is.
bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
  // Equal sizes let one position index both texts in the loop below.
  if (a.size() != b.size()) return false;
  for (std::size_t pos = 0; pos < a.size();) {
    const std::size_t bytes = CharacterBytes(a, pos);
    // A single-byte character facing a double-byte one differs, and stepping on would put the two
    // texts out of step.
    if (CharacterBytes(b, pos) != bytes) return false;
    if (bytes == 1 ? Lower(a[pos]) != Lower(b[pos]) : a.compare(pos, 2, b, pos, 2) != 0) return false;
    pos += bytes;
  }
  return true;
}

}  // namespace

bool IsTavrinoProgram(ProcessFacts& processes, WindowHandle window, const LinkSettings& settings) {
  // Integrity is judged before the name, so a matching or empty PROCESS does not admit a window
  // below medium.
  if (BelowMediumIntegrity(processes.OwnerIntegrity(window))) return false;
  return settings.Process.empty() || SameProgramFile(settings.Process, processes.OwnerProcessName(window));
}

// One lookup when the window found first is Tavrino's, as it nearly always
// is; the others in z-order only when it is not.
WindowHandle FindMainWindow(Uses<WindowTree, ProcessFacts> windows, const LinkSettings& settings) {
  WindowTree& tree = windows.Get<WindowTree>();
  ProcessFacts& processes = windows.Get<ProcessFacts>();
  const WindowHandle first = tree.FindChildWindow(kNoWindow, settings.MainClass, settings.MainCaption);
  // With nothing found there is no match to look behind, so the walk over the top-level windows is
  // skipped.
  if (first == kNoWindow || IsTavrinoProgram(processes, first, settings)) return first;
  for (const WindowHandle window : tree.Children(kNoWindow)) {
    // The first window has already been turned down; class and caption are compared before the
    // owning process is asked about.
    if (window == first || !SameTextIgnoringCase(tree.ClassName(window), settings.MainClass) ||
        !SameTextIgnoringCase(tree.Caption(window), settings.MainCaption)) {
      continue;
    }
    if (IsTavrinoProgram(processes, window, settings)) return window;
  }
  return kNoWindow;
}

WindowHandle FindMdiClient(WindowTree& tree, WindowHandle mainWindow) {
  return tree.FindChildWindow(mainWindow, kMdiClientClass, std::nullopt);
}

// Looks at every depth, while FindMenuWindow sees direct children only and wants the caption too,
// so a count of 1 does not guarantee that it finds a window.
std::int32_t CountMenuWindowsBelow(WindowTree& tree, WindowHandle mdiClient, const std::string& menuClass) {
  std::int32_t count = 0;
  for (const WindowHandle window : tree.Descendants(mdiClient)) {
    if (tree.ClassName(window) == menuClass) ++count;
  }
  return count;
}

WindowHandle FindMenuWindow(WindowTree& tree, WindowHandle mdiClient, const LinkSettings& settings) {
  return tree.FindChildWindow(mdiClient, settings.MenuClass, settings.MenuCaption);
}

WindowHandle FindSearchWindow(WindowTree& tree, WindowHandle mdiClient, const LinkSettings& settings) {
  return tree.FindChildWindow(mdiClient, settings.FindClass, settings.FindCaption);
}

namespace {

std::int32_t AddSaturated(std::int32_t base, std::int32_t offset) {
  // Widened before adding, as a 32-bit signed overflow is undefined: 2147483640 + 10 gives
  // 2147483650 here and is returned as 2147483647.
  const std::int64_t sum = std::int64_t{base} + offset;
  if (sum > std::numeric_limits<std::int32_t>::max()) {
    return std::numeric_limits<std::int32_t>::max();
  }
  if (sum < std::numeric_limits<std::int32_t>::min()) {
    return std::numeric_limits<std::int32_t>::min();
  }
  return static_cast<std::int32_t>(sum);
}

}  // namespace

Point OffsetFrom(const WindowRect& frame, Point offset) {
  return {AddSaturated(frame.Left, offset.X), AddSaturated(frame.Top, offset.Y)};
}

std::optional<Point> MenuButtonPoint(WindowState& state, WindowHandle menuWindow, const LinkSettings& settings) {
  const auto frame = state.GetWindowRect(menuWindow);
  if (!frame) {
    return std::nullopt;
  }
  return OffsetFrom(*frame, settings.MenuButtonPos);
}

// One frame serves all three points, so they agree even if the window moves meanwhile: with Left
// 200, offsets 30 and 90 give 230 and 290.
std::optional<SearchScreenPoints> SearchScreenClickPoints(WindowState& state, WindowHandle searchWindow,
                                                          const LinkSettings& settings) {
  const auto frame = state.GetWindowRect(searchWindow);
  if (!frame) {
    return std::nullopt;
  }
  return SearchScreenPoints{OffsetFrom(*frame, settings.ClearButtonPos), OffsetFrom(*frame, settings.TelPos),
                            OffsetFrom(*frame, settings.FindButtonPos), *frame};
}

}  // namespace tavrino
