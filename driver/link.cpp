#include "driver/link.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "driver/telephone_number.h"

namespace tavrino {

namespace {

// The pauses the link must hold, the time Tavrino is given to react to an
// input: after a maximise, after the clear and telephone presses, after each
// character, and added after the last one before the search press.
constexpr std::int64_t kMaximizeSettleMs = 1000;
constexpr std::uint32_t kAfterFieldClickMs = 100;
constexpr std::uint32_t kAfterCharacterMs = 50;
constexpr std::uint32_t kBeforeSearchClickMs = 100;

// Reading the telephone field back is one message to Tavrino, which answers
// it at once when healthy; the bound only keeps a Tavrino that stopped
// answering from holding the link. Nothing longer than any number is read.
constexpr std::uint32_t kFieldReadTimeoutMs = 1000;
constexpr std::size_t kFieldReadBytes = kMaxTelNoBytes + 1;

}  // namespace

Link::Link(WindowSystem windows, const LinkSettings& settings, const std::string& telNo, LinkTrace& trace,
           std::uint32_t answerWaitMs, PhysicalInputWatch* devices, LivenessFunction makerLiveness)
    : m_windows(windows),
      m_state(windows),
      m_answering(windows),
      m_control(windows),
      m_input(windows),
      m_time(windows),
      m_settings(settings),
      m_telNo(telNo),
      m_trace(trace),
      m_answerWaitMs(answerWaitMs),
      m_makerLiveness(std::move(makerLiveness)),
      m_watch(windows, devices),
      m_pacer(windows),
      m_pacing(windows, trace, settings.Adaptive) {}

LinkOutcome Link::Run() {
  LinkOutcome outcome = RunSteps();
  // Released on every way out, so that each message is shown over an
  // unpinned Tavrino the user can get past.
  m_pin.reset();
  return outcome;
}

LinkOutcome Link::RunSteps() {
  if (auto end = FindTavrino()) return *end;
  if (auto end = ReadyMainWindow()) return *end;
  // Input by the agent between the link's presses and characters stops the
  // link before its next one; the key or button that answered the prompt
  // comes up first.
  m_watch.WaitForHeldInputRelease();
  if (auto end = OpenSearchScreen()) return *end;
  if (auto end = FindSearchScreen()) return *end;
  if (auto end = EnterNumber(false)) return *end;
  return PressSearch();
}

// Nothing here touches Tavrino: each lookup and check reads only.
std::optional<LinkOutcome> Link::FindTavrino() {
  if (IsRefusedNumber(m_telNo)) return Failed(LinkFailure::NumberRefused);
  m_mainWindow = FindMainWindow(m_windows, m_settings);
  m_trace.Lookup("main window", m_mainWindow);
  if (m_mainWindow == kNoWindow) return Failed(LinkFailure::TavrinoNotRunning);
  // Before the state is read: a call queued behind a freeze or a slow search
  // links once Tavrino is back, on the screen Tavrino shows then. A frozen
  // Tavrino would hold this program inside the pin itself, with Tavrino above
  // every window and nothing to tell the agent why.
  TimedWait answerWait(m_trace, m_time, "Tavrino answering");
  const bool answering = WaitForAnswer(m_windows, m_mainWindow, m_answerWaitMs);
  answerWait.Stop();
  if (!answering) return Failed(LinkFailure::NotResponding);
  m_mdiClient = FindMdiClient(m_windows, m_mainWindow);
  m_trace.Lookup("MDI client", m_mdiClient);
  if (m_mdiClient == kNoWindow) return Failed(LinkFailure::NoMdiClient);
  m_menuCount = CountMenuWindowsBelow(m_windows, m_mdiClient, m_settings.MenuClass);
  m_trace.Count("menu windows", m_menuCount);
  if (!IsKnownMenuCount(m_menuCount)) return Failed(LinkFailure::UnknownMenuState);
  if (const auto dropped = InputWouldBeDropped(m_windows, m_mainWindow)) return Failed(*dropped);
  return std::nullopt;
}

std::optional<LinkOutcome> Link::ReadyMainWindow() {
  m_deadline = m_time.MonotonicMicroseconds() + std::int64_t{kLinkDeadlineMs} * 1000;
  m_pin.emplace(m_windows, m_mainWindow, m_makerLiveness);
  if (!m_pin->WaitUntilHandled(kPinConfirmMs)) {
    m_trace.Note("pin not handled within " + std::to_string(kPinConfirmMs) + " ms");
    m_pin->TargetStoppedAnswering();
    return Failed(LinkFailure::NotResponding);
  }
  BringUpMainWindow();
  {
    TimedWait idle(m_trace, m_time, "Tavrino idle for input");
    m_answering.WaitForOwnerInputIdle(m_mainWindow, kTargetIdleTimeoutMs);
  }
  TimedWait visibleWait(m_trace, m_time, "main window visible");
  const bool visible = WaitUntilVisible(m_windows, m_mainWindow);
  visibleWait.Stop();
  if (!visible) return Failed(LinkFailure::NotVisible);
  return std::nullopt;
}

void Link::BringUpMainWindow() {
  m_control.SetForegroundWindow(m_mainWindow);
  if (!m_state.IsMinimized(m_mainWindow) && !m_state.IsMaximized(m_mainWindow)) {
    // Seen done by the idle and visibility waits that follow.
    m_control.ShowWindowAsync(m_mainWindow, ShowCommand::Restore);
    return;
  }
  TimedWait settle(m_trace, m_time, "settle after maximize");
  m_control.ShowWindowAsync(m_mainWindow, ShowCommand::ShowMaximized);
  // The settle counts from the moment Tavrino has done it; a Tavrino that has
  // not by the end of a settle's length is left to the checks before each
  // press.
  if (!WaitUntil(m_time, kMaximizeSettleMs, [this] { return m_state.IsMaximized(m_mainWindow); })) {
    m_trace.Note("main window not maximized within " + std::to_string(kMaximizeSettleMs) + " ms");
    return;
  }
  // Maximised as soon as the system has it; Tavrino's own handling (its
  // sizing, its repaint) is over once it answers.
  m_answering.IsResponding(m_mainWindow, kRespondingTimeoutMs);
  WaitMilliseconds(m_time, kMaximizeSettleMs);
}

// The search screen, opened from the main menu when the menu is what is up.
std::optional<LinkOutcome> Link::OpenSearchScreen() {
  if (!NeedsMenuClick(m_menuCount)) return std::nullopt;
  const WindowHandle menuWindow = FindMenuWindow(m_windows, m_mdiClient, m_settings);
  m_trace.Lookup("menu window", menuWindow);
  const auto menuFrame = menuWindow == kNoWindow ? std::nullopt : m_state.GetWindowRect(menuWindow);
  if (menuWindow != kNoWindow) m_trace.Rect("menu window", menuFrame);
  if (!menuFrame) return Failed(LinkFailure::MainMenuMissing);
  const Point menuButton = OffsetFrom(*menuFrame, m_settings.MenuButtonPos);
  if (auto end = Press({"menu button", menuButton, LinkStep::MenuButton, m_pacing.PauseAfter(kAfterMenuPressMs),
                        menuWindow, *menuFrame})) {
    return end;
  }
  if (m_pacing.On()) {
    // At the bound the search screen's lookup reports it missing.
    m_pacing.WaitForSearchScreen([this] { return FindSearchWindow(m_windows, m_mdiClient, m_settings); });
  }
  // Tavrino is asked whether it answers while the pause still runs, as
  // before every press; the search screen is looked for once Tavrino has
  // had the whole pause to open it. A link halting at the clear button
  // asks nothing.
  TimedWait opening(m_trace, m_time, m_pacing.On() ? "menu button press handled" : "pause after the menu button press");
  m_pacer.WaitUntilDue(kMakeReadyAheadUs);
  WaitForPressHandled();
  if (m_settings.StopStep != static_cast<std::int32_t>(LinkStep::ClearButton)) {
    if (!Answers()) return Failed(LinkFailure::NotResponding, LinkStep::ClearButton);
    m_answeredForClear = true;
  }
  m_pacer.WaitUntilDue();
  return std::nullopt;
}

std::optional<LinkOutcome> Link::FindSearchScreen() {
  m_searchWindow = FindSearchWindow(m_windows, m_mdiClient, m_settings);
  m_trace.Lookup("search window", m_searchWindow);
  const auto found = m_searchWindow == kNoWindow ? std::nullopt
                                                 : SearchScreenClickPoints(m_windows, m_searchWindow, m_settings);
  if (m_searchWindow != kNoWindow) m_trace.Rect("search window", found ? std::optional(found->Frame) : std::nullopt);
  if (!found) return Failed(LinkFailure::SearchScreenMissing);
  m_points = *found;
  // Adaptive pacing leans on the field check to catch what its waits missed.
  if (!m_pacing.On()) return std::nullopt;
  if (m_settings.Verify == VerifyMode::Off) {
    m_pacing.FallBack("the telephone field is not checked (VERIFY=0)");
    return std::nullopt;
  }
  m_telField = TelFieldAt(m_windows, m_searchWindow, m_points.Tel);
  if (m_telField == kNoWindow) m_pacing.FallBack("the telephone field cannot be read back");
  return std::nullopt;
}

std::optional<LinkOutcome> Link::EnterNumber(bool again) {
  const PressTarget clear{
      "clear button", m_points.ClearButton, LinkStep::ClearButton,       m_pacing.PauseAfter(kAfterFieldClickMs),
      m_searchWindow, m_points.Frame,       m_answeredForClear && !again};
  if (auto end = Press(clear)) return end;
  if (m_pacing.On()) m_pacing.AfterClearPress(m_telField);
  const PressTarget tel{"telephone field", m_points.Tel,  LinkStep::TelField, m_pacing.PauseAfter(kAfterFieldClickMs),
                        m_searchWindow,    m_points.Frame};
  if (auto end = Press(tel)) return end;
  if (m_pacing.On()) {
    m_pacing.AfterTelPress(m_mainWindow, m_telField);
    // The characters have no press guard of their own.
    if (!Answers()) return Failed(LinkFailure::NotResponding);
  }
  return TypeNumber();
}

// Straight to the search window, not to the control with the focus.
std::optional<LinkOutcome> Link::TypeNumber() {
  TimedWait typing(m_trace, m_time,
                   "typing " + std::to_string(m_telNo.size()) + " characters with the pauses before them");
  for (std::size_t i = 0; i < m_telNo.size(); ++i) {
    m_pacer.WaitUntilDue();
    if (m_watch.OthersInput()) {
      m_trace.Note("keyboard or mouse input by someone else before character " + std::to_string(i + 1));
      return Failed(LinkFailure::AgentInput);
    }
    if (PastDeadline(0)) return Failed(LinkFailure::NotResponding);
    // A character not taken by the deadline is not waited for beyond it.
    const std::int64_t leftMs = (m_deadline - m_time.MonotonicMicroseconds()) / 1000;
    const auto timeoutMs = static_cast<std::uint32_t>(std::clamp<std::int64_t>(leftMs, 1, kRespondingTimeoutMs));
    if (!m_input.SendCharacter(m_searchWindow, static_cast<std::uint8_t>(m_telNo[i]), timeoutMs)) {
      m_trace.Note("character " + std::to_string(i + 1) + " not taken within " + std::to_string(timeoutMs) + " ms");
      m_pin->TargetStoppedAnswering();
      return Failed(LinkFailure::StoppedResponding);
    }
    // From the moment Tavrino has handled it: a character it was slow to
    // take must not shorten the pause before the next.
    m_pacer.Taken(m_pacing.PauseAfter(kAfterCharacterMs));
  }
  typing.Stop();
  m_pacer.Lengthen(m_pacing.PauseAfter(kBeforeSearchClickMs));
  return std::nullopt;
}

LinkOutcome Link::PressSearch() {
  if (m_settings.Verify == VerifyMode::Off) m_trace.Note("telephone field: not verified (VERIFY=0)");
  for (;;) {
    const PressTarget search{"search button", m_points.FindButton, LinkStep::SearchButton, 0,
                             m_searchWindow,  m_points.Frame};
    m_fieldDiffered = false;
    auto end = Press(search);
    if (!end) return LinkOutcome::Linked();
    if (!m_fieldDiffered || m_retyped) return *end;
    m_trace.Note("telephone field: differed from the number typed; clearing and typing again");
    m_retyped = true;
    if (auto retyped = EnterNumber(true)) return *retyped;
  }
}

// Its text is compared, never kept or logged. VERIFY=1 searches as it always
// did when the field is no text box that can be read back; VERIFY=2 does not.
std::optional<LinkFailure> Link::LookAtField() {
  if (m_settings.Verify == VerifyMode::Off) return std::nullopt;
  TimedWait reading(m_trace, m_time, "telephone field check");
  switch (ReadField()) {
    case FieldRead::Matched:
      m_trace.Note(m_retyped ? "telephone field: retyped and matched" : "telephone field: matched");
      return std::nullopt;
    case FieldRead::NoTextBox:
      if (m_settings.Verify == VerifyMode::Required) {
        m_trace.Note("telephone field: no text box to read back; search button not pressed (VERIFY=2)");
        return LinkFailure::FieldNotVerifiable;
      }
      m_trace.Note("telephone field: not verified, no text box at the telephone point");
      return std::nullopt;
    case FieldRead::NotRead:
      m_trace.Note("telephone field: not read; search button not pressed");
      return LinkFailure::FieldNotRead;
    case FieldRead::Differed:
      if (m_retyped) m_trace.Note("telephone field: differed again; search button not pressed");
      m_fieldDiffered = true;
      return LinkFailure::FieldMismatch;
  }
  return std::nullopt;
}

// Only a field of Tavrino's own that holds text. One that does not answer is
// read once more once Tavrino answers again.
Link::FieldRead Link::ReadField() {
  const WindowHandle field = TelFieldAt(m_windows, m_searchWindow, m_points.Tel);
  if (field == kNoWindow) return FieldRead::NoTextBox;
  auto text = m_input.ReadText(field, kFieldReadBytes, kFieldReadTimeoutMs);
  if (!text) {
    m_trace.Note("telephone field: no answer within " + std::to_string(kFieldReadTimeoutMs) +
                 " ms; read once more once Tavrino answers");
    if (!Answers()) return FieldRead::NotRead;
    text = m_input.ReadText(field, kFieldReadBytes, kFieldReadTimeoutMs);
    if (!text) return FieldRead::NotRead;
  }
  return HoldsSameNumber(*text, m_telNo) ? FieldRead::Matched : FieldRead::Differed;
}

LinkOutcome Link::Failed(LinkFailure failure, LinkStep step) const {
  return LinkOutcome::Failed(failure, m_telNo, step);
}

LinkOutcome RunLink(WindowSystem windows, const LinkSettings& settings, const std::string& telNo, LinkTrace& trace,
                    std::uint32_t answerWaitMs, PhysicalInputWatch* devices, LivenessFunction makerLiveness) {
  Link link(windows, settings, telNo, trace, answerWaitMs, devices, std::move(makerLiveness));
  return link.Run();
}

}  // namespace tavrino
