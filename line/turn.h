#pragma once

// This launch's turn in the session's line of links: waiting for it with the
// window's events flowing, and leaving the line, which also tells the other
// launches' link windows that a link ended.

#include <windows.h>

#include <cstdint>
#include <functional>

#include "driver/clock.h"
#include "line/turn_line.h"
#include "line/turn_result.h"
#include "win32/message_loop.h"

namespace tavrino {

// While it waits for its turn, the link looks at the line this often; a later
// launch starts at most this much after the one before it ends.
inline constexpr std::uint32_t kTurnPollMs = 5;

// Sent from one launch to the link windows of the others when its link ends.
UINT LinkEndedMessage();

class Turn {
 public:
  // `filter` is the event loop's, so the prompt's keys act while the link
  // waits; `toldClass` is the class of the windows told when a link ends.
  Turn(TurnLine& turns, Clock& clock, MessageFilter filter, const wchar_t* toldClass)
      : m_turns(turns), m_clock(clock), m_filter(std::move(filter)), m_toldClass(toldClass) {}
  Turn(const Turn&) = delete;
  Turn& operator=(const Turn&) = delete;

  // LinkRunner::WaitForTurn: joins the line and waits, keeping this thread's
  // events flowing; a lock that does not come is waited out like a turn. Only
  // Granted leaves the turn held.
  TurnResult WaitFor(std::uint32_t limitMs, const std::function<bool()>& giveUp);
  // Hands the turn to the next launch in line and tells the others' prompts.
  void Release();
  // How much of `limitMs` is left since this launch last asked for its turn.
  std::uint32_t MillisecondsLeft(std::uint32_t limitMs);
  // LinkRunner::AnotherLinkHoldsTurn.
  bool AnotherHolds() { return m_turns.AnotherHoldsTheTurn(); }

 private:
  TurnLine& m_turns;
  Clock& m_clock;
  MessageFilter m_filter;
  const wchar_t* m_toldClass;
  std::int64_t m_requested = 0;
};

}  // namespace tavrino
