#include "driver/top_most_pin.h"

#include "driver/actions.h"
#include "driver/link_checks.h"

namespace tavrino {

namespace {

// A release the link before asked for without waiting may still be on its way
// when Tavrino answers again (on Windows it is handled just after the answer):
// read once more after another answer, lest that link's pin be taken for the
// user's setting and kept.
bool TopMostByItsUser(Uses<WindowState, Answering> windows, WindowHandle window) {
  WindowState& state = windows.Get<WindowState>();
  return state.IsTopMost(window) && windows.Get<Answering>().IsResponding(window, kRespondingTimeoutMs) &&
         state.IsTopMost(window);
}

}  // namespace

TopMostPin::TopMostPin(Roles windows, WindowHandle window, const LivenessFunction& makerLiveness)
    : m_windows(windows), m_state(windows), m_control(windows), m_marks(windows), m_time(windows), m_window(window) {
  // The mark is read only of a window that is top-most already.
  const auto staleMark = [&] {
    if (!makerLiveness) return false;
    const auto mark = m_marks.PinMarkOf(m_window);
    return mark && !(*mark == m_marks.OwnLaunch()) && makerLiveness(*mark) == Liveness::Dead;
  };
  if (TopMostByItsUser(m_windows, m_window) && !staleMark()) {
    m_control.SetWindowTopMostAsync(m_window, true);
    return;
  }
  m_held = true;
  try {
    // The guard first: a crash between the two would leave a mark nobody
    // releases until the next launch's sweep.
    m_marks.GuardPin(m_window);
    m_marks.SetPinMark(m_window, m_marks.OwnLaunch());
    m_control.SetWindowTopMostAsync(m_window, true);
  } catch (...) {
    Release();
    throw;
  }
}

bool TopMostPin::WaitUntilHandled(std::uint32_t boundMs) {
  const auto pinned = [this] { return m_state.IsTopMost(m_window); };
  if (WaitUntil(m_time, kPinSettleMs, pinned)) return true;
  if (!m_windows.Get<Answering>().AnswersWithin(m_window, boundMs)) return false;
  WaitUntil(m_time, kPinSettleMs, pinned);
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
  m_control.SetWindowTopMostAsync(m_window, false);
  // Watched without handling this program's events: the release may run while
  // a failure unwinds.
  if (m_targetAnswers) {
    const std::int64_t until = m_time.MonotonicMicroseconds() + std::int64_t{kUnpinConfirmMs} * 1000;
    while (m_state.IsTopMost(m_window) && m_time.MonotonicMicroseconds() < until) m_time.Sleep(1);
  }
  m_marks.ClearPinMark(m_window);
  m_marks.UnguardPin();
}

// The crash guard is told nothing: the pins swept are not this launch's.
void ReleaseStalePins(Uses<WindowTree, WindowControl, PinMarks> windows, const LivenessFunction& makerLiveness) {
  PinMarks& marks = windows.Get<PinMarks>();
  for (const WindowHandle window : windows.Get<WindowTree>().Children(kNoWindow)) {
    const auto mark = marks.PinMarkOf(window);
    if (!mark || makerLiveness(*mark) != Liveness::Dead) continue;
    windows.Get<WindowControl>().SetWindowTopMostAsync(window, false);
    marks.ClearPinMark(window);
  }
}

}  // namespace tavrino
