#include "driver/actions.h"

#include <limits>

namespace tavrino {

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

bool WaitUntil(WindowSystem& windows, std::int64_t boundMs, const std::function<bool()>& done) {
  if (done()) return true;
  const std::int64_t start = windows.MonotonicMicroseconds();
  const std::int64_t until = start + boundMs * 1000;
  for (std::int64_t now = start; now < until; now = windows.MonotonicMicroseconds()) {
    if (now - start < 1000) {
      windows.Sleep(0);
    } else {
      windows.ProcessPendingEvents();
      windows.Sleep(1);
    }
    if (done()) return true;
  }
  return false;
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

void InputPacer::Taken(std::uint32_t pauseMs) {
  m_due = m_windows.MonotonicMicroseconds() + std::int64_t{pauseMs} * 1000;
}

void InputPacer::WaitUntilDue(std::int64_t aheadUs) {
  const std::int64_t until = m_due - aheadUs;
  // Asleep for all whole milliseconds but one, the rest by giving up the time
  // slice (Sleep(0)): a sleep may end up to a timer tick late (a fraction of a
  // millisecond under Wine), and a dozen pauses would add that up.
  for (std::int64_t now = m_windows.MonotonicMicroseconds(); now < until; now = m_windows.MonotonicMicroseconds()) {
    const std::int64_t whole = (until - now) / 1000;
    m_windows.Pause(static_cast<std::uint32_t>(whole > 1 ? whole - 1 : 0));
  }
}

std::optional<LinkOutcome> ClickAt(WindowSystem& windows, InputPacer& pacer, const Press& press,
                                   std::int32_t stopStep) {
  const Point at = press.At;
  pacer.WaitUntilDue(kMakeReadyAheadUs);
  const bool halts = stopStep == static_cast<std::int32_t>(press.Step);
  if (press.BeforeMove && !halts) {
    if (const auto refusal = press.BeforeMove()) return LinkOutcome::Failed(*refusal, {}, press.Step);
  }
  windows.SetCursorPos(at.X, at.Y);
  if (halts) {
    // The link ends where it would have pressed, not sooner.
    pacer.WaitUntilDue();
    return LinkOutcome::HaltedAt(press.Step);
  }
  if (press.Check) {
    if (const auto refusal = press.Check(at)) return LinkOutcome::Failed(*refusal, {}, press.Step);
  }
  // With the left-handed setting the right button is the primary one; an
  // injected left press would open a context menu instead of pressing the control.
  const MouseButton primary = windows.MouseButtonsSwapped() ? MouseButton::Right : MouseButton::Left;
  pacer.WaitUntilDue();
  // Nothing waits between the last look and the press.
  if (press.LastLook) {
    if (const auto refusal = press.LastLook(at)) return LinkOutcome::Failed(*refusal, {}, press.Step);
  }
  windows.InjectMouseButton(primary, true, at.X, at.Y);
  windows.InjectMouseButton(primary, false, at.X, at.Y);
  // From the release, once it has been handed over.
  pacer.Taken(press.PauseAfterMs);
  return std::nullopt;
}

}  // namespace tavrino
