/*
 * Waits for this launch's turn in the line and, on release, notifies the link windows of other
 * processes. WaitFor alternates between polling the line and pumping messages. Every result but
 * Granted has already left the line, so only a granted turn still needs Release.
 */
#include "app/turn.h"

#include "app/link_window.h"

namespace tavrino {
namespace {

BOOL CALLBACK PostLinkEnded(HWND window, LPARAM) {
  wchar_t className[64] = {};
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  if (processId != GetCurrentProcessId() && GetClassNameW(window, className, 64) &&
      lstrcmpW(className, kLinkWindowClass) == 0) {
    PostMessageW(window, LinkEndedMessage(), 0, 0);
  }
  return TRUE;
}

}  // namespace

UINT LinkEndedMessage() {
  // Registering the same string yields the same message number in every process of the session, so
  // the receiving window can recognise it.
  static const UINT message = RegisterWindowMessageW(L"TavrinoLink.LinkEnded");
  return message;
}

TurnResult Turn::WaitFor(std::uint32_t limitMs, const std::function<bool()>& giveUp) {
  const std::int64_t requested = m_clock.MonotonicMicroseconds();
  for (;;) {
    const TurnPoll poll = m_turns.Poll();
    if (poll == TurnPoll::Ours) return TurnResult::Granted;
    if (poll == TurnPoll::Refused) {
      m_turns.Leave();
      return TurnResult::Refused;
    }
    const bool gaveUp = giveUp();
    // Widened to 64 bits first: as microseconds, a 32-bit count would overflow beyond about 71
    // minutes.
    if (gaveUp || m_clock.MonotonicMicroseconds() - requested >= std::int64_t{limitMs} * 1000) {
      m_turns.Leave();
      return gaveUp ? TurnResult::GaveUp : TurnResult::TimedOut;
    }
    // The prompt's buttons and countdown stay live while the link waits.
    MsgWaitForMultipleObjectsEx(0, nullptr, kTurnPollMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    PumpPendingMessages(m_filter);
  }
}

void Turn::Release() {
  m_turns.Leave();
  EnumWindows(PostLinkEnded, 0);
}

}  // namespace tavrino
