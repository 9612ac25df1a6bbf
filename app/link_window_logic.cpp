#include "app/link_window_logic.h"

#include <limits>

#include "driver/link_retry.h"

namespace tavrino {

std::optional<std::uint32_t> CountdownMilliseconds(std::int32_t waitSec) {
  const std::int64_t milliseconds = std::int64_t{waitSec} * 1000;
  if (milliseconds <= 0 || milliseconds > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(milliseconds);
}

void LinkWindowLogic::OnActivate() { Dispatch(true); }

// A launch that waited for a click nobody knew to make would link long after
// the caller was gone, or never show its prompt.
void LinkWindowLogic::OnNotActivatedInTime() { DispatchOnceStill(); }

void LinkWindowLogic::OnStillInputTimer() { DispatchOnceStill(); }

// The prompt, and a launch without a number, touch nothing of Tavrino's: they
// go on at once.
void LinkWindowLogic::DispatchOnceStill() {
  if (m_activated || m_endRequested) return;
  if (m_settings.AutoLink && !m_telNo.empty()) {
    const auto idle = m_runner.InputIdleMilliseconds();
    if (idle && *idle < kStillInputMs) {
      m_prompt.StartStillInputTimer(kStillInputMs - *idle);
      return;
    }
  }
  Dispatch(false);
}

void LinkWindowLogic::OnOtherLinkEnded() {
  BringWaitingPromptForward();
  m_prompt.StartOtherLinkEndedAgainTimer(kOtherLinkEndedAgainMs);
}

void LinkWindowLogic::OnOtherLinkEndedAgain() { BringWaitingPromptForward(); }

// Never while another link holds the turn: the prompt would come up over the
// point of that link's next press. Its end brings the news again.
void LinkWindowLogic::BringWaitingPromptForward() {
  if (!m_promptWaiting || m_linkRunning || m_endRequested) return;
  if (m_runner.AnotherLinkHoldsTurn()) return;
  m_prompt.BringPromptForward();
}

void LinkWindowLogic::Dispatch(bool activated) {
  // Once per launch: a closing message box or a return from another program
  // activates the window again, and must not start a second link.
  if (m_activated) return;
  m_activated = true;

  m_prompt.SetTelNoText(m_telNo);
  if (m_telNo.empty()) {
    // No number, or what arrived is no telephone number: said before the
    // prompt, the turn or Tavrino, which typing it would only mislead.
    m_outcome = m_refused ? LinkOutcome::Failed(LinkFailure::NumberRefused, *m_refused)
                          : LinkOutcome::Failed(LinkFailure::NoTelNo);
    ShowFailure(*m_outcome);
    // The window is still transparent here: left open, nobody could see or
    // close it.
    RequestEnd();
    return;
  }
  // This session's last link opened this very caller's record a moment ago
  // (telephony that starts a launch on ringing and again on answer): nothing
  // to do and nothing to ask. A launch that comes while that link still runs
  // is caught once its turn comes.
  if (RepeatsRecentSearch()) {
    m_outcome = LinkOutcome::Repeated();
    RequestEnd();
    return;
  }

  if (m_settings.AutoLink) {
    try {
      m_prompt.HidePromptControls();
      RunLinkOnce();
    } catch (...) {
      // Only the controls' hiding can throw here; the link ran or was never started.
    }
    // Automatic mode ends whatever the link did: a transparent window that
    // stayed behind after a failure would never close.
    RequestEnd();
    return;
  }

  bool promptVisible = false;
  try {
    m_prompt.MakeOpaque();
    promptVisible = true;
    m_promptShown = true;
    m_promptWaiting = true;
    if (!activated) m_prompt.ShowPromptWithoutActivation();
    if (const auto milliseconds = CountdownMilliseconds(m_settings.WaitSec)) {
      m_prompt.StartCountdown(*milliseconds);
    }
  } catch (...) {
    // A visible prompt still works without its countdown; an invisible one
    // could never be answered: the launch ends, naming the caller it did not open.
    if (!promptVisible) {
      m_outcome = LinkOutcome::Failed(LinkFailure::LinkProblem, m_telNo);
      try {
        ShowFailure(*m_outcome);
      } catch (...) {
      }
      RequestEnd();
    }
  }
}

void LinkWindowLogic::OnYes() {
  // Yes pressed again while the link waits would start a second link inside
  // the first, clicking into Tavrino while it is being driven.
  if (m_linkRunning || m_endRequested) return;
  NotePromptEnd(PromptEnd::Yes);
  // The agent waits for this link's answer now: a countdown that ran out in
  // the middle would end the program and dismiss a failure's message unseen.
  m_prompt.StopCountdown();
  m_promptWaiting = false;
  if (RunLinkOnce() || m_endRequested) {
    RequestEnd();
  } else {
    // A link that threw leaves the prompt open for another try, closing by
    // itself again as it did before Yes: else, unanswered, it would stay for good.
    m_promptWaiting = true;
    if (const auto milliseconds = CountdownMilliseconds(m_settings.WaitSec)) {
      try {
        m_prompt.StartCountdown(*milliseconds);
      } catch (...) {
      }
    }
  }
}

void LinkWindowLogic::OnNo() {
  NotePromptEnd(PromptEnd::No);
  RequestEnd();
}

void LinkWindowLogic::OnCloseBox() {
  NotePromptEnd(PromptEnd::CloseBox);
  RequestEnd();
}

void LinkWindowLogic::OnTimer() {
  NotePromptEnd(PromptEnd::Countdown);
  RequestEnd();
}

void LinkWindowLogic::NotePromptEnd(PromptEnd end) {
  if (m_promptShown && m_promptEnd == PromptEnd::NotShown) m_promptEnd = end;
}

void LinkWindowLogic::ShowFailure(const LinkOutcome& outcome) {
  if (m_endRequested || !outcome.IsFailed()) return;
  m_prompt.ShowFailure(outcome);
}

void LinkWindowLogic::RequestEnd() {
  if (m_endRequested) return;
  m_endRequested = true;
  m_prompt.EndProgram();
}

bool LinkWindowLogic::RunLinkOnce() {
  // 再試行 runs the link again for the same number, joining the line anew: the
  // turn's wait counts from then, and a launch behind this one goes first.
  for (;;) {
    RunLinkAttempt();
    if (!ShowFailureAskingRetry()) return !m_linkThrew;
    ++m_retries;
  }
}

bool LinkWindowLogic::RepeatsRecentSearch() {
  try {
    return m_repeatSec > 0 && m_runner.SearchOpenedWithin(m_telNo, m_repeatSec);
  } catch (...) {
    // What cannot be told links, as without the setting.
    return false;
  }
}

void LinkWindowLogic::RunLinkAttempt() {
  m_linkRunning = true;
  std::optional<LinkOutcome> outcome;
  try {
    // The wait counts from the request, so a launch that waited its turn
    // still gives up in time for the agent to search by hand.
    switch (m_runner.WaitForTurn(kTurnWaitLimitMs, [this] { return m_endRequested; })) {
      case TurnResult::Granted:
        try {
          // Under the turn: the launch before this one, for the same caller,
          // has left its record by now.
          if (RepeatsRecentSearch()) {
            outcome = LinkOutcome::Repeated();
          } else {
            outcome = m_runner.RunLink(m_settings, m_telNo);
            if (m_repeatSec > 0 && outcome->Result == LinkOutcome::Kind::Linked) m_runner.NoteSearchOpened(m_telNo);
          }
        } catch (...) {
        }
        // At the unpin, before any message: a box waiting for OK never holds
        // up the next caller.
        m_runner.ReleaseTurn();
        break;
      case TurnResult::TimedOut:
        outcome = LinkOutcome::Failed(LinkFailure::TurnTimedOut, m_telNo);
        break;
      case TurnResult::Refused:
        outcome = LinkOutcome::Failed(LinkFailure::TurnRefused, m_telNo);
        break;
      case TurnResult::GaveUp:
        // Closed while waiting: this launch ends without linking.
        outcome = LinkOutcome::Withdrawn();
        break;
    }
  } catch (...) {
    // The turn may be half taken or half given: given up whole (leaving twice
    // is harmless), so that the next caller never waits for a launch that is
    // only showing a message.
    try {
      m_runner.ReleaseTurn();
    } catch (...) {
    }
  }
  m_linkRunning = false;
  // A link that threw ends like any failed one: the pin went with the
  // unwinding, the turn is released, and the agent is told which caller to
  // search for by hand.
  m_linkThrew = !outcome;
  m_outcome = outcome ? *outcome : LinkOutcome::Failed(LinkFailure::LinkProblem, m_telNo);
}

bool LinkWindowLogic::ShowFailureAskingRetry() {
  try {
    if (m_offerRetry && OffersRetry(*m_outcome)) {
      return !m_endRequested && m_prompt.ShowFailureOfferingRetry(*m_outcome) && !m_endRequested;
    }
    ShowFailure(*m_outcome);
  } catch (...) {
  }
  return false;
}

}  // namespace tavrino
