// The press guard of the link: every press goes through Link::Press, and
// each check before a press lives here once.

#include <cstdint>
#include <string>

#include "driver/control_check.h"
#include "driver/link.h"

namespace tavrino {

namespace {

// Bringing a window to the front of the MDI area is one message to Tavrino;
// the polls after it allow for a Tavrino that repaints its area late.
constexpr std::uint32_t kBringToFrontTimeoutMs = 1000;
constexpr int kUncoverTests = 10;
constexpr std::uint32_t kUncoverPollMs = 10;

}  // namespace

std::optional<LinkOutcome> Link::Press(const PressTarget& target) {
  m_trace.PointAt(target.Name, target.At);
  TimedWait wait(m_trace, m_time, std::string("up to the ") + target.Name + " press");
  const tavrino::Press press{target.At,
                             target.Step,
                             target.PauseAfterMs,
                             [this, &target](Point at) { return CheckedBeforePress(target, at); },
                             [this] { return AgentInputBeforeMove(); },
                             [this, &target](Point) { return LastLook(target); }};
  auto end = ClickAt(m_windows, m_pacer, press, m_settings.StopStep);
  if (!end) {
    m_watch.Own();
    return std::nullopt;
  }
  end->TelNo = m_telNo;
  return end;
}

std::optional<LinkFailure> Link::CheckedBeforePress(const PressTarget& target, Point at) {
  // The pointer has just been put on the point; at the first press the watch
  // on the agent's keyboard and mouse starts.
  const bool starts = !m_watch.Started();
  m_watch.Placed(at);
  if (starts) {
    m_trace.Note(m_watch.WatchesDevices()
                     ? "agent's input: watched on the keyboard and mouse"
                     : "agent's input: told by its time (the keyboard and mouse cannot be watched)");
  }
  if (PastDeadline(kMakeReadyAheadUs)) return LinkFailure::NotResponding;
  // What a press set off is what the checks before the next one must see.
  if (!target.Answered) {
    WaitForPressHandled();
    if (!Answers()) return LinkFailure::NotResponding;
  }
  auto refusal = CheckPress(m_windows, m_mainWindow, target.Source, at);
  if (refusal == LinkFailure::PointOffTavrino) {
    // Under Wine a pointer move of the press before, handled late by a
    // loaded Tavrino, can put the pointer back there: it is put once more.
    m_trace.Note("the pointer was not on the point: put there again");
    m_input.SetCursorPos(at.X, at.Y);
    refusal = CheckPress(m_windows, m_mainWindow, target.Source, at);
  }
  if (refusal) return refusal;
  if (auto covered = Uncovered(target, at)) return covered;
  return ControlChanged(target, at);
}

// The control the calibration found under the point ([CONTROLS]) must still
// be there: a Tavrino update that moved its buttons puts another control of
// the same screen under the old offset, where every check above passes.
std::optional<LinkFailure> Link::ControlChanged(const PressTarget& target, Point at) {
  const auto compared =
      CompareControlAt(m_windows, target.Source, at, ExpectedControlAt(m_settings.Controls, target.Step));
  if (compared.Match == ControlMatch::ClassDiffers) {
    m_trace.Note("control under the point: class \"" + compared.FoundClass + "\", not the one [CONTROLS] names");
  } else if (compared.Match == ControlMatch::TextDiffers) {
    // The caption found is not written: a control there may hold a caller's data.
    m_trace.Note("control under the point: class \"" + compared.FoundClass +
                 "\" with another caption than [CONTROLS] names");
  }
  return compared.Differs() ? std::optional(LinkFailure::ControlChanged) : std::nullopt;
}

// A slow Tavrino may hold the press seconds in the waits before it (its
// handling of the press before, its answer, a window of its own over the
// point): what the field holds, what the agent did and the time are looked at
// once they are over, and the press follows at once. The agent's input comes
// first among what they find: a field that differs because the agent typed
// into it is the agent's, not a reason to type again.
std::optional<LinkFailure> Link::LastLook(const PressTarget& target) {
  const auto field = target.Step == LinkStep::SearchButton ? LookAtField() : std::nullopt;
  if (m_watch.OthersInput()) {
    m_trace.Note("keyboard or mouse input by someone else just before the press");
    m_fieldDiffered = false;
    return LinkFailure::AgentInput;
  }
  if (PastDeadline(0)) {
    m_fieldDiffered = false;
    return LinkFailure::NotResponding;
  }
  return field;
}

std::optional<LinkFailure> Link::AgentInputBeforeMove() {
  if (!m_watch.OthersInput()) return std::nullopt;
  m_trace.Note("keyboard or mouse input by someone else since the link's last press");
  return LinkFailure::AgentInput;
}

// A press inside the window it was computed from must land on that window or
// one of its controls: a window of Tavrino's own left over it (a record from
// the last call) is sent behind it first, as a click on its title would.
std::optional<LinkFailure> Link::Uncovered(const PressTarget& target, Point at) {
  const auto covered = [&] {
    return CoveringOwnWindow(m_windows, m_mainWindow, target.Source, target.Frame, at) != kNoWindow;
  };
  if (!covered()) return std::nullopt;
  m_trace.Note("another window of Tavrino's own lies over the point: bringing its window to the front");
  if (m_control.BringToFrontOfMdi(m_mdiClient, target.Source, kBringToFrontTimeoutMs)) {
    for (int test = 1;; ++test) {
      if (!covered()) return std::nullopt;
      if (test == kUncoverTests) break;
      m_time.Sleep(kUncoverPollMs);
    }
  }
  m_trace.Note("the point is still covered");
  return LinkFailure::CoveredByTavrino;
}

// Nothing is pressed or typed past the link's deadline.
bool Link::PastDeadline(std::int64_t aheadUs) {
  if (m_time.MonotonicMicroseconds() + aheadUs <= m_deadline) return false;
  m_trace.Note("deadline of " + std::to_string(kLinkDeadlineMs) + " ms passed");
  return true;
}

// Before each press: a frozen Tavrino queues injected clicks and replays them
// when it wakes, long after they mean anything.
bool Link::Answers() {
  if (m_answering.IsResponding(m_mainWindow, kRespondingTimeoutMs)) return true;
  m_pin->TargetStoppedAnswering();
  return false;
}

// On a loaded machine Tavrino may not yet have handled a press when the pause
// after it ends (a search screen that closes itself, a menu that opens it).
void Link::WaitForPressHandled() { m_answering.WaitForOwnerInputIdle(m_mainWindow, kPressHandledTimeoutMs); }

}  // namespace tavrino
