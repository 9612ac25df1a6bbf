#include "driver/top_most_pin.h"

#include "driver/actions.h"
#include "driver/link_checks.h"

namespace tavrino {

namespace {

// A release the link before asked for without waiting may still be on its way
// when Tavrino answers again (on Windows it is handled just after the answer):
// read once more after another answer, lest that link's pin be taken for the
// user's setting and kept.
bool TopMostByItsUser(WindowSystem& windows, WindowHandle window) {
  return windows.IsTopMost(window) && windows.IsResponding(window, kRespondingTimeoutMs) && windows.IsTopMost(window);
}

}  // namespace

TopMostPin::TopMostPin(WindowSystem& windows, WindowHandle window, const LivenessFunction& makerLiveness)
    : m_windows(windows), m_window(window) {
  // The mark is read only of a window that is top-most already.
  const auto staleMark = [&] {
    if (!makerLiveness) return false;
    const auto mark = m_windows.PinMarkOf(m_window);
    return mark && !(*mark == m_windows.OwnLaunch()) && makerLiveness(*mark) == Liveness::Dead;
  };
  if (TopMostByItsUser(m_windows, m_window) && !staleMark()) {
    m_windows.SetWindowTopMostAsync(m_window, true);
    return;
  }
  m_held = true;
  try {
    m_windows.SetPinMark(m_window, m_windows.OwnLaunch());
    m_windows.SetWindowTopMostAsync(m_window, true);
  } catch (...) {
    Release();
    throw;
  }
}

bool TopMostPin::WaitUntilHandled(std::uint32_t boundMs) {
  const auto pinned = [this] { return m_windows.IsTopMost(m_window); };
  if (WaitUntil(m_windows, kPinSettleMs, pinned)) return true;
  if (!m_windows.AnswersWithin(m_window, boundMs)) return false;
  WaitUntil(m_windows, kPinSettleMs, pinned);
  return true;
}

TopMostPin::~TopMostPin() {
  try {
    Release();
  } catch (...) {
  }
}

void TopMostPin::Release() {
  if (!m_held) return;
  m_held = false;
  m_windows.SetWindowTopMostAsync(m_window, false);
  // Watched without handling this program's events: the release may run while
  // a failure unwinds.
  if (m_targetAnswers) {
    const std::int64_t until = m_windows.MonotonicMicroseconds() + std::int64_t{kUnpinConfirmMs} * 1000;
    while (m_windows.IsTopMost(m_window) && m_windows.MonotonicMicroseconds() < until) m_windows.Sleep(1);
  }
  m_windows.ClearPinMark(m_window);
}

void ReleaseStalePins(WindowSystem& windows, const LivenessFunction& makerLiveness) {
  for (const WindowHandle window : windows.Children(kNoWindow)) {
    const auto mark = windows.PinMarkOf(window);
    if (!mark || makerLiveness(*mark) != Liveness::Dead) continue;
    windows.SetWindowTopMostAsync(window, false);
    windows.ClearPinMark(window);
  }
}

}  // namespace tavrino
