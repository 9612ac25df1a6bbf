#include "driver/locate.h"

#include <limits>

namespace tavrino {

WindowHandle FindMainWindow(WindowTree& tree, const LinkSettings& settings) {
  return tree.FindChildWindow(kNoWindow, settings.MainClass, settings.MainCaption);
}

WindowHandle FindMdiClient(WindowTree& tree, WindowHandle mainWindow) {
  return tree.FindChildWindow(mainWindow, kMdiClientClass, std::nullopt);
}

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
