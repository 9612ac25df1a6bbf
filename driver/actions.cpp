#include "driver/actions.h"

#include <limits>

namespace tavrino {

void SetTopMost(WindowSystem& windows, WindowHandle window, bool on) { windows.SetWindowTopMost(window, on); }

// On the monotonic clock: on the local clock a step back (the end of daylight
// saving time, a time sync) would freeze the link for up to an hour with
// Tavrino pinned above every window.
void WaitMilliseconds(WindowSystem& windows, std::int64_t count) {
  if (count <= 0) {
    return;
  }
  const std::int64_t start = windows.MonotonicMilliseconds();
  const std::int64_t deadline =
      start > std::numeric_limits<std::int64_t>::max() - count ? std::numeric_limits<std::int64_t>::max()
                                                                : start + count;
  while (windows.MonotonicMilliseconds() < deadline) {
    windows.ProcessPendingEvents();
    windows.Sleep(1);
  }
}

void WaitForTargetIdle(WindowSystem& windows, WindowHandle window) {
  windows.WaitForOwnerInputIdle(window, kTargetIdleTimeoutMs);
}

bool WaitUntilVisible(WindowSystem& windows, WindowHandle window) {
  for (int tests = 1;; ++tests) {
    if (windows.IsWindowVisible(window)) {
      return true;
    }
    if (tests == kVisibilityTests) {
      return false;
    }
    WaitMilliseconds(windows, kVisibilityPollMs);
    windows.ProcessPendingEvents();
  }
}

ClickResult ClickAt(WindowSystem& windows, Point at, std::int32_t haltStep, std::int32_t stopStep,
                    std::uint32_t pause) {
  windows.SetCursorPos(at.X, at.Y);
  if (stopStep == haltStep) {
    return ClickResult::Halted;
  }
  // With the left-handed setting the right button is the primary one; an
  // injected left press would open a context menu instead of pressing the control.
  const MouseButton primary = windows.MouseButtonsSwapped() ? MouseButton::Right : MouseButton::Left;
  windows.InjectMouseButton(primary, true, at.X, at.Y);
  windows.InjectMouseButton(primary, false, at.X, at.Y);
  if (pause != 0) {
    windows.Sleep(pause);
  }
  return ClickResult::Clicked;
}

}  // namespace tavrino
