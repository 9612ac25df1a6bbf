#include "driver/actions.h"

#include <limits>

namespace tavrino {

// On the monotonic clock: on the local clock a step back (the end of daylight
// saving time, a time sync) would freeze the link for up to an hour with
// Tavrino pinned above every window.
void WaitMilliseconds(Time& time, std::int64_t count) {
  if (count <= 0) {
    return;
  }
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  const std::int64_t start = time.MonotonicMicroseconds();
  const std::int64_t length = count > kMax / 1000 ? kMax : count * 1000;
  const std::int64_t deadline = start > kMax - length ? kMax : start + length;
  while (time.MonotonicMicroseconds() < deadline) {
    time.ProcessPendingEvents();
    time.Sleep(1);
  }
}

bool WaitUntil(Time& time, std::int64_t boundMs, const std::function<bool()>& done) {
  if (done()) return true;
  const std::int64_t start = time.MonotonicMicroseconds();
  const std::int64_t until = start + boundMs * 1000;
  for (std::int64_t now = start; now < until; now = time.MonotonicMicroseconds()) {
    if (now - start < 1000) {
      time.Sleep(0);
    } else {
      time.ProcessPendingEvents();
      time.Sleep(1);
    }
    if (done()) return true;
  }
  return false;
}

bool WaitUntilVisible(Uses<WindowState, Time> windows, WindowHandle window) {
  Time& time = windows.Get<Time>();
  for (int tests = 1;; ++tests) {
    if (windows.Get<WindowState>().IsWindowVisible(window)) {
      return true;
    }
    if (tests == kVisibilityTests) {
      return false;
    }
    WaitMilliseconds(time, kVisibilityPollMs);
    time.ProcessPendingEvents();
  }
}

void InputPacer::Taken(std::uint32_t pauseMs) { m_due = m_time.MonotonicMicroseconds() + std::int64_t{pauseMs} * 1000; }

void InputPacer::WaitUntilDue(std::int64_t aheadUs) {
  const std::int64_t until = m_due - aheadUs;
  // Asleep for all whole milliseconds but one, the rest by giving up the time
  // slice (Sleep(0)): a sleep may end up to a timer tick late (a fraction of a
  // millisecond under Wine), and a dozen pauses would add that up.
  for (std::int64_t now = m_time.MonotonicMicroseconds(); now < until; now = m_time.MonotonicMicroseconds()) {
    const std::int64_t whole = (until - now) / 1000;
    Pause(static_cast<std::uint32_t>(whole > 1 ? whole - 1 : 0));
  }
}

void InputPacer::Pause(std::uint32_t milliseconds) {
  if (milliseconds > 0 && !m_fineTimerRaised) {
    const std::int64_t before = m_time.MonotonicMicroseconds();
    m_time.RaiseFineTimer();
    m_fineTimerRaised = true;
    const std::int64_t spentMs = (m_time.MonotonicMicroseconds() - before) / 1000;
    milliseconds = spentMs >= milliseconds ? 0 : milliseconds - static_cast<std::uint32_t>(spentMs);
  }
  m_time.Pause(milliseconds);
}

std::optional<LinkOutcome> ClickAt(Uses<InputState, Input> windows, InputPacer& pacer, const Press& press,
                                   std::int32_t stopStep) {
  Input& input = windows.Get<Input>();
  const Point at = press.At;
  pacer.WaitUntilDue(kMakeReadyAheadUs);
  const bool halts = stopStep == static_cast<std::int32_t>(press.Step);
  if (press.BeforeMove && !halts) {
    if (const auto refusal = press.BeforeMove()) return LinkOutcome::Failed(*refusal, {}, press.Step);
  }
  input.SetCursorPos(at.X, at.Y);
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
  const MouseButton primary = windows.Get<InputState>().MouseButtonsSwapped() ? MouseButton::Right : MouseButton::Left;
  pacer.WaitUntilDue();
  // Nothing waits between the last look and the press.
  if (press.LastLook) {
    if (const auto refusal = press.LastLook(at)) return LinkOutcome::Failed(*refusal, {}, press.Step);
  }
  input.InjectMouseButton(primary, true, at.X, at.Y);
  input.InjectMouseButton(primary, false, at.X, at.Y);
  // From the release, once it has been handed over.
  pacer.Taken(press.PauseAfterMs);
  return std::nullopt;
}

}  // namespace tavrino
