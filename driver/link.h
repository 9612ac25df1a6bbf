#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "driver/actions.h"
#include "driver/adaptive_pacing.h"
#include "driver/agent_input_watch.h"
#include "driver/launch_id.h"
#include "driver/link_checks.h"
#include "driver/link_outcome.h"
#include "driver/link_trace.h"
#include "driver/locate.h"
#include "driver/physical_input.h"
#include "driver/top_most_pin.h"
#include "driver/window_system.h"
#include "settings/link_settings.h"

namespace tavrino {

// The pause after the menu button's press: the time Tavrino is given to react
// to a press. A prompt that came forward at the end of another launch's link
// looks again after as long, so that the record Tavrino opens late does not
// end up over it.
inline constexpr std::uint32_t kAfterMenuPressMs = 500;

// The link (the routine the system's design calls GetCurrentWindow): finds
// and readies Tavrino's main window, then plays the clicks and keystrokes that
// open the customer's record for the number. Each lookup, frame, point and
// wait goes into the trace as the link meets it (nothing when the trace is not
// recording). One object runs one link, once.
class Link {
 public:
  // Before it touches anything the link waits up to `answerWaitMs` for a
  // Tavrino that does not answer: what is left of the turn's time, at most
  // kAnswerWaitLimitMs. `devices` watches the agent's keyboard and mouse from
  // the first press (nullptr: the agent's input is told by its time);
  // `makerLiveness` tells whether the launch a pin mark names still runs
  // (empty: a top-most Tavrino is always its user's setting).
  Link(WindowSystem windows, const LinkSettings& settings, const std::string& telNo, LinkTrace& trace,
       std::uint32_t answerWaitMs = kAnswerWaitLimitMs, PhysicalInputWatch* devices = nullptr,
       LivenessFunction makerLiveness = {});
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  // Runs the steps below in order and returns how the link ended. The main
  // window is never left pinned: the pin goes as Run returns, or with the
  // object when a call throws, so that the caller's message is shown over an
  // unpinned Tavrino.
  LinkOutcome Run();

 private:
  LinkOutcome RunSteps();
  // The steps, in the order the link runs them. Each returns how the link
  // ends there, or nullopt when it goes on to the next.
  std::optional<LinkOutcome> FindTavrino();
  std::optional<LinkOutcome> ReadyMainWindow();
  void BringUpMainWindow();
  std::optional<LinkOutcome> OpenSearchScreen();
  std::optional<LinkOutcome> FindSearchScreen();
  // The clear button, the telephone field and the number; `again` when the
  // field did not hold the number the first time.
  std::optional<LinkOutcome> EnterNumber(bool again);
  std::optional<LinkOutcome> TypeNumber();
  // The search press, once more after the number was typed again when the
  // telephone field did not hold it.
  LinkOutcome PressSearch();
  // The telephone field as the search press's last look reads it.
  std::optional<LinkFailure> LookAtField();
  enum class FieldRead { Matched, Differed, NotRead, NoTextBox };
  FieldRead ReadField();

  // The press guard: every press of the link goes through Press. Source and
  // Frame: the window the point was computed from, and its frame as read.
  // Answered: Tavrino answered during the pause before already.
  struct PressTarget {
    const char* Name;  // the trace's name for the press ("menu button")
    Point At;
    LinkStep Step;
    std::uint32_t PauseAfterMs;
    WindowHandle Source;
    WindowRect Frame;
    bool Answered = false;
  };
  std::optional<LinkOutcome> Press(const PressTarget& target);
  // The checks just before the press, once the pointer is on its point.
  std::optional<LinkFailure> CheckedBeforePress(const PressTarget& target, Point at);
  // The very last things before the button goes down, after every wait of
  // the press: the telephone field (for the search press), the agent's
  // input, the deadline.
  std::optional<LinkFailure> LastLook(const PressTarget& target);
  // Input by the agent since the link's last own input.
  std::optional<LinkFailure> AgentInputBeforeMove();
  std::optional<LinkFailure> Uncovered(const PressTarget& target, Point at);
  std::optional<LinkFailure> ControlChanged(const PressTarget& target, Point at);
  bool PastDeadline(std::int64_t aheadUs);
  bool Answers();
  void WaitForPressHandled();
  LinkOutcome Failed(LinkFailure failure, LinkStep step = LinkStep::None) const;

  // Every role, handed on to the routines the link is built from, and the
  // roles the link calls itself.
  WindowSystem m_windows;
  WindowState& m_state;
  Answering& m_answering;
  WindowControl& m_control;
  Input& m_input;
  Time& m_time;
  const LinkSettings& m_settings;
  const std::string& m_telNo;
  LinkTrace& m_trace;
  std::uint32_t m_answerWaitMs;

  WindowHandle m_mainWindow = kNoWindow;
  WindowHandle m_mdiClient = kNoWindow;
  std::int32_t m_menuCount = 0;
  // On the monotonic clock: nothing is pressed or typed after it.
  std::int64_t m_deadline = 0;
  LivenessFunction m_makerLiveness;
  std::optional<TopMostPin> m_pin;
  AgentInputWatch m_watch;
  InputPacer m_pacer;
  // [PACING] ADAPTIVE=1: bounded waits for what each pause is for.
  AdaptivePacing m_pacing;
  // Tavrino answered in the pause after the menu press, for the clear button.
  bool m_answeredForClear = false;
  WindowHandle m_searchWindow = kNoWindow;
  SearchScreenPoints m_points;
  // The number has been typed a second time: a field that still differs ends the link.
  bool m_retyped = false;
  // The search press's last look found the field holding something else.
  bool m_fieldDiffered = false;
  // The text box under the telephone point, which adaptive pacing reads.
  WindowHandle m_telField = kNoWindow;
};

// One link, run by a Link object of its own; see Link.
LinkOutcome RunLink(WindowSystem windows, const LinkSettings& settings, const std::string& telNo, LinkTrace& trace,
                    std::uint32_t answerWaitMs = kAnswerWaitLimitMs, PhysicalInputWatch* devices = nullptr,
                    LivenessFunction makerLiveness = {});

}  // namespace tavrino
