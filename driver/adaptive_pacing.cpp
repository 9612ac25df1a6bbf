/*
 * Replaces fixed delays with bounded polling: the three wait methods hand WaitUntil a condition to
 * test against the target's windows. They share one switch, m_on, which starts as the caller sets
 * it and is only ever turned off. A wait that runs out goes through BoundPassed to FallBack, after
 * which PauseAfter returns the fixed pauses again. The waits do not test m_on themselves.
 */
#include "driver/adaptive_pacing.h"

#include "driver/actions.h"
#include "driver/link_checks.h"

namespace tavrino {

AdaptivePacing::AdaptivePacing(Uses<WindowState, Answering, Time> windows, LinkTrace& trace, bool on)
    : m_state(windows), m_answering(windows), m_time(windows), m_trace(trace), m_on(on) {}

// Once the mode is off this returns early, so the trace gets only the first reason.
void AdaptivePacing::FallBack(const std::string& why) {
  if (!m_on) return;
  m_on = false;
  m_trace.Note("adaptive pacing: " + why + "; the fixed pauses for the rest of this link");
}

// A missed search screen is traced as "the search screen not seen within 3000 ms".
void AdaptivePacing::BoundPassed(const std::string& what, std::int64_t boundMs) {
  FallBack(what + " not seen within " + std::to_string(boundMs) + " ms");
}

bool AdaptivePacing::WaitForSearchScreen(const std::function<WindowHandle()>& find) {
  // The polls sleep a millisecond each; at the system's default tick a poll
  // would sleep 15 ms, most of what this mode saves.
  if (!m_fineTimerRaised) {
    m_time.RaiseFineTimer();
    m_fineTimerRaised = true;
  }
  TimedWait wait(m_trace, m_time, "search screen after the menu button press");
  // The window is looked up again on every poll, so `find` may return kNoWindow at first and a
  // handle later.
  const bool opened = WaitUntil(m_time, kSearchScreenBoundMs, [&] {
    const WindowHandle search = find();
    return search != kNoWindow && m_state.IsWindowVisible(search);
  });
  wait.Stop();
  if (!opened) BoundPassed("the search screen", kSearchScreenBoundMs);
  return opened;
}

void AdaptivePacing::AfterClearPress(WindowHandle field) {
  TimedWait wait(m_trace, m_time, "telephone field emptied by the clear button");
  // A length that cannot be told reads 0: nothing to wait for there.
  if (!WaitUntil(m_time, kPressEffectBoundMs, [&] { return m_state.TextLength(field) == 0; })) {
    wait.Stop();
    BoundPassed("the telephone field empty", kPressEffectBoundMs);
  }
}

void AdaptivePacing::AfterTelPress(WindowHandle mainWindow, WindowHandle field) {
  TimedWait wait(m_trace, m_time, "telephone field focused and Tavrino idle");
  if (!WaitUntil(m_time, kPressEffectBoundMs, [&] { return m_state.KeyboardFocusOf(mainWindow) == field; })) {
    wait.Stop();
    BoundPassed("the keyboard focus on the telephone field", kPressEffectBoundMs);
    return;
  }
  // Focus comes first because an idle check alone would not show that the field took the press.
  // Running out of time here does not call FallBack.
  m_answering.WaitForOwnerInputIdle(mainWindow, kPressHandledTimeoutMs);
}

}  // namespace tavrino
