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
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  const std::int64_t start = windows.MonotonicMicroseconds();
  const std::int64_t length = count > kMax / 1000 ? kMax : count * 1000;
  const std::int64_t deadline = start > kMax - length ? kMax : start + length;
  while (windows.MonotonicMicroseconds() < deadline) {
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

void PauseSince(WindowSystem& windows, std::int64_t since, std::uint32_t pause) {
  if (pause == 0) {
    return;
  }
  const std::int64_t deadline = since + std::int64_t{pause} * 1000;
  // Whole milliseconds asleep; the last part of one by giving up the time
  // slice (Sleep(0)), since a whole extra millisecond on each of a dozen
  // steps would add up.
  for (std::int64_t now = windows.MonotonicMicroseconds(); now < deadline; now = windows.MonotonicMicroseconds()) {
    windows.Sleep(static_cast<std::uint32_t>((deadline - now) / 1000));
  }
}

std::optional<LinkOutcome> ClickAt(WindowSystem& windows, Point at, LinkStep step, std::int32_t stopStep,
                                   std::uint32_t pause, const PressCheck& check) {
  windows.SetCursorPos(at.X, at.Y);
  if (stopStep == static_cast<std::int32_t>(step)) return LinkOutcome::HaltedAt(step);
  if (check) {
    if (const auto refusal = check(at)) return LinkOutcome::Failed(*refusal, {}, step);
  }
  // With the left-handed setting the right button is the primary one; an
  // injected left press would open a context menu instead of pressing the control.
  const MouseButton primary = windows.MouseButtonsSwapped() ? MouseButton::Right : MouseButton::Left;
  windows.InjectMouseButton(primary, true, at.X, at.Y);
  windows.InjectMouseButton(primary, false, at.X, at.Y);
  // From the release, once it has been handed over: the gap between the
  // release and the next step is never shorter than the pause.
  if (pause != 0) PauseSince(windows, windows.MonotonicMicroseconds(), pause);
  return std::nullopt;
}

}  // namespace tavrino
