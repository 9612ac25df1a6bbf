#include "line/turn.h"

#include <algorithm>

namespace tavrino {
namespace {

// Release tells at most this many windows: windows that come and go while it
// looks could otherwise lead it round; a session holds a few link windows.
constexpr int kMaxToldWindows = 1000;

}  // namespace

UINT LinkEndedMessage() {
  static const UINT message = RegisterWindowMessageW(L"TavrinoLink.LinkEnded");
  return message;
}

TurnResult Turn::WaitFor(std::uint32_t limitMs, const std::function<bool()>& giveUp) {
  const std::int64_t requested = m_requested = m_clock.MonotonicMicroseconds();
  for (;;) {
    const TurnPoll poll = m_turns.Poll();
    if (poll == TurnPoll::Ours) return TurnResult::Granted;
    if (poll == TurnPoll::Refused) {
      m_turns.Leave();
      return TurnResult::Refused;
    }
    const bool gaveUp = giveUp();
    if (gaveUp || m_clock.MonotonicMicroseconds() - requested >= std::int64_t{limitMs} * 1000) {
      m_turns.Leave();
      return gaveUp ? TurnResult::GaveUp : TurnResult::TimedOut;
    }
    // The prompt's buttons and countdown stay live while the link waits.
    MsgWaitForMultipleObjectsEx(0, nullptr, kTurnPollMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    PumpPendingMessages(m_filter);
  }
}

std::uint32_t Turn::MillisecondsLeft(std::uint32_t limitMs) {
  const std::int64_t spentMs = (m_clock.MonotonicMicroseconds() - m_requested) / 1000;
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(std::int64_t{limitMs} - spentMs, 0, limitMs));
}

void Turn::Release() {
  m_turns.Leave();
  // Only the link windows are asked about: a look at every top-level window
  // costs the end of each link a call to the window system per window.
  HWND window = nullptr;
  for (int count = 0; count < kMaxToldWindows; ++count) {
    window = FindWindowExW(nullptr, window, m_toldClass, nullptr);
    if (!window) break;
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId != GetCurrentProcessId()) PostMessageW(window, LinkEndedMessage(), 0, 0);
  }
}

}  // namespace tavrino
