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
  if (a.size() != b.size()) return false;
  for (std::size_t pos = 0; pos < a.size();) {
    const std::size_t bytes = CharacterBytes(a, pos);
    if (CharacterBytes(b, pos) != bytes) return false;
    if (bytes == 1 ? Lower(a[pos]) != Lower(b[pos]) : a.compare(pos, 2, b, pos, 2) != 0) return false;
    pos += bytes;
  }
  return true;
}

}  // namespace

bool IsTavrinoProgram(WindowQueries& windows, WindowHandle window, const LinkSettings& settings) {
  if (BelowMediumIntegrity(windows.OwnerIntegrity(window))) return false;
  return settings.Process.empty() || SameProgramFile(settings.Process, windows.OwnerProcessName(window));
}

// One lookup when the window found first is Tavrino's, as it nearly always
// is; the others in z-order only when it is not.
WindowHandle FindMainWindow(WindowQueries& windows, const LinkSettings& settings) {
  const WindowHandle first = windows.FindChildWindow(kNoWindow, settings.MainClass, settings.MainCaption);
  if (first == kNoWindow || IsTavrinoProgram(windows, first, settings)) return first;
  for (const WindowHandle window : windows.Children(kNoWindow)) {
    if (window == first || !SameTextIgnoringCase(windows.ClassName(window), settings.MainClass) ||
        !SameTextIgnoringCase(windows.Caption(window), settings.MainCaption)) {
      continue;
    }
    if (IsTavrinoProgram(windows, window, settings)) return window;
  }
  return kNoWindow;
}

WindowHandle FindMdiClient(WindowQueries& windows, WindowHandle mainWindow) {
  return windows.FindChildWindow(mainWindow, kMdiClientClass, std::nullopt);
}

std::int32_t CountMenuWindowsBelow(WindowQueries& windows, WindowHandle mdiClient, const std::string& menuClass) {
  std::int32_t count = 0;
  for (const WindowHandle window : windows.Descendants(mdiClient)) {
    if (windows.ClassName(window) == menuClass) ++count;
  }
  return count;
}

WindowHandle FindMenuWindow(WindowQueries& windows, WindowHandle mdiClient, const LinkSettings& settings) {
  return windows.FindChildWindow(mdiClient, settings.MenuClass, settings.MenuCaption);
}

WindowHandle FindSearchWindow(WindowQueries& windows, WindowHandle mdiClient, const LinkSettings& settings) {
  return windows.FindChildWindow(mdiClient, settings.FindClass, settings.FindCaption);
}

namespace {

std::int32_t AddSaturated(std::int32_t base, std::int32_t offset) {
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

std::optional<Point> MenuButtonPoint(WindowQueries& windows, WindowHandle menuWindow, const LinkSettings& settings) {
  const auto frame = windows.GetWindowRect(menuWindow);
  if (!frame) {
    return std::nullopt;
  }
  return OffsetFrom(*frame, settings.MenuButtonPos);
}

std::optional<SearchScreenPoints> SearchScreenClickPoints(WindowQueries& windows, WindowHandle searchWindow,
                                                          const LinkSettings& settings) {
  const auto frame = windows.GetWindowRect(searchWindow);
  if (!frame) {
    return std::nullopt;
  }
  return SearchScreenPoints{OffsetFrom(*frame, settings.ClearButtonPos), OffsetFrom(*frame, settings.TelPos),
                            OffsetFrom(*frame, settings.FindButtonPos), *frame};
}

}  // namespace tavrino
