#include "driver/link.h"

#include <algorithm>
#include <cstdint>

#include "driver/actions.h"
#include "driver/input_watch.h"
#include "driver/link_checks.h"
#include "driver/locate.h"
#include "driver/top_most_pin.h"

namespace tavrino {

namespace {

constexpr std::int64_t kMaximizeSettleMs = 1000;
constexpr std::uint32_t kAfterFieldClickMs = 100;
constexpr std::uint32_t kAfterCharacterMs = 50;
constexpr std::uint32_t kBeforeSearchClickMs = 100;

// Reading the telephone field back is one message to Tavrino, which answers
// it at once when healthy; the bound only keeps a Tavrino that stopped
// answering from holding the link. Nothing longer than any number is read.
constexpr std::uint32_t kFieldReadTimeoutMs = 1000;
constexpr std::size_t kFieldReadBytes = kMaxTelNoBytes + 1;
// Read before the search press makes ready, not inside its lead: the read
// then never delays the press. The last character went 150 ms before.
constexpr std::int64_t kFieldCheckAheadUs = 2 * kMakeReadyAheadUs;
// Bringing a window to the front of the MDI area is one message too; the
// polls after it allow for a Tavrino that repaints its area late.
constexpr std::uint32_t kBringToFrontTimeoutMs = 1000;
constexpr int kUncoverTests = 10;
constexpr std::uint32_t kUncoverPollMs = 10;

enum class FieldCheck { Matched, Differed, NotVerified };

}  // namespace

LinkOutcome RunLink(WindowSystem& windows, const LinkSettings& settings, const std::string& telNo, LinkTrace& trace,
                    std::uint32_t answerWaitMs) {
  const auto failed = [&](LinkFailure failure, LinkStep step = LinkStep::None) {
    return LinkOutcome::Failed(failure, telNo, step);
  };
  if (IsRefusedNumber(telNo)) return failed(LinkFailure::NumberRefused);

  const WindowHandle mainWindow = FindMainWindow(windows, settings);
  trace.Lookup("main window", mainWindow);
  if (mainWindow == kNoWindow) return failed(LinkFailure::TavrinoNotRunning);
  // Before the state is read: a call queued behind a freeze or a slow search
  // links once Tavrino is back, on the screen Tavrino shows then. A frozen
  // Tavrino would hold this program inside the pin itself, with Tavrino above
  // every window and nothing to tell the agent why.
  TimedWait answerWait(trace, windows, "Tavrino answering");
  const bool answering = WaitForAnswer(windows, mainWindow, answerWaitMs);
  answerWait.Stop();
  if (!answering) return failed(LinkFailure::NotResponding);
  const WindowHandle mdiClient = FindMdiClient(windows, mainWindow);
  trace.Lookup("MDI client", mdiClient);
  if (mdiClient == kNoWindow) return failed(LinkFailure::NoMdiClient);
  const std::int32_t menuCount = CountMenuWindowsBelow(windows, mdiClient, settings.MenuClass);
  trace.Count("menu windows", menuCount);
  if (!IsKnownMenuCount(menuCount)) return failed(LinkFailure::UnknownMenuState);
  if (const auto dropped = InputWouldBeDropped(windows, mainWindow)) return failed(*dropped);

  const std::int64_t deadline = windows.MonotonicMicroseconds() + std::int64_t{kLinkDeadlineMs} * 1000;
  // Released on every way out, so that each message is shown over an
  // unpinned Tavrino the user can get past.
  TopMostPin pin(windows, mainWindow);
  if (!pin.WaitUntilHandled(kPinConfirmMs)) {
    trace.Note("pin not handled within " + std::to_string(kPinConfirmMs) + " ms");
    pin.TargetStoppedAnswering();
    return failed(LinkFailure::NotResponding);
  }

  windows.SetForegroundWindow(mainWindow);
  if (windows.IsMinimized(mainWindow) || windows.IsMaximized(mainWindow)) {
    TimedWait settle(trace, windows, "settle after maximize");
    windows.ShowWindowAsync(mainWindow, ShowCommand::ShowMaximized);
    // The settle counts from the moment Tavrino has done it; a Tavrino that
    // has not by the end of a settle's length is left to the checks before
    // each press.
    if (WaitUntil(windows, kMaximizeSettleMs, [&] { return windows.IsMaximized(mainWindow); })) {
      // Maximised as soon as the system has it; Tavrino's own handling (its
      // sizing, its repaint) is over once it answers.
      windows.IsResponding(mainWindow, kRespondingTimeoutMs);
      WaitMilliseconds(windows, kMaximizeSettleMs);
    } else {
      trace.Note("main window not maximized within " + std::to_string(kMaximizeSettleMs) + " ms");
    }
  } else {
    // Seen done by the idle and visibility waits that follow.
    windows.ShowWindowAsync(mainWindow, ShowCommand::Restore);
  }
  {
    TimedWait idle(trace, windows, "Tavrino idle for input");
    windows.WaitForOwnerInputIdle(mainWindow, kTargetIdleTimeoutMs);
  }
  TimedWait visibleWait(trace, windows, "main window visible");
  const bool visible = WaitUntilVisible(windows, mainWindow);
  visibleWait.Stop();
  if (!visible) return failed(LinkFailure::NotVisible);

  // Nothing is pressed or typed past the link's deadline.
  const auto pastDeadline = [&](std::int64_t aheadUs) {
    if (windows.MonotonicMicroseconds() + aheadUs <= deadline) return false;
    trace.Note("deadline of " + std::to_string(kLinkDeadlineMs) + " ms passed");
    return true;
  };
  // Before each press: a frozen Tavrino queues injected clicks and replays
  // them when it wakes, long after they mean anything.
  const auto answers = [&] {
    if (windows.IsResponding(mainWindow, kRespondingTimeoutMs)) return true;
    pin.TargetStoppedAnswering();
    return false;
  };
  // Input by the agent between the link's presses and characters stops the
  // link before its next one; the key or button that answered the prompt
  // comes up first.
  InputWatch watch(windows);
  watch.WaitForHeldInputRelease();
  const MoveCheck noOthersInput = [&]() -> std::optional<LinkFailure> {
    if (!watch.OthersInput()) return std::nullopt;
    trace.Note("keyboard or mouse input by someone else since the link's last press");
    return LinkFailure::AgentInput;
  };
  // A press inside the window it was computed from must land on that window
  // or one of its controls: a window of Tavrino's own left over it (a record
  // from the last call) is sent behind it first, as a click on its title would.
  const auto uncovered = [&](WindowHandle source, const WindowRect& frame, Point at) -> std::optional<LinkFailure> {
    if (CoveringOwnWindow(windows, mainWindow, source, frame, at) == kNoWindow) return std::nullopt;
    trace.Note("another window of Tavrino's own lies over the point: bringing its window to the front");
    if (windows.BringToFrontOfMdi(mdiClient, source, kBringToFrontTimeoutMs)) {
      for (int test = 1;; ++test) {
        if (CoveringOwnWindow(windows, mainWindow, source, frame, at) == kNoWindow) return std::nullopt;
        if (test == kUncoverTests) break;
        windows.Sleep(kUncoverPollMs);
      }
    }
    trace.Note("the point is still covered");
    return LinkFailure::CoveredByTavrino;
  };

  // What a press set off is what the checks before the next one must see: on
  // a loaded machine Tavrino may not yet have handled a press when the pause
  // after it ends (a search screen that closes itself, a menu that opens it).
  const auto pressHandled = [&] { windows.WaitForOwnerInputIdle(mainWindow, kPressHandledTimeoutMs); };
  // `answered`: Tavrino answered during the last milliseconds of the pause
  // before the press already, after it had handled the press before.
  const auto checkedAgainst = [&](WindowHandle source, const WindowRect& frame, bool answered = false) -> PressCheck {
    return [&, source, frame, answered](Point at) -> std::optional<LinkFailure> {
      // The pointer has just been put on the point.
      watch.Placed(at);
      if (pastDeadline(kMakeReadyAheadUs)) return LinkFailure::NotResponding;
      if (!answered) {
        pressHandled();
        if (!answers()) return LinkFailure::NotResponding;
      }
      auto refusal = CheckPress(windows, mainWindow, source, at);
      if (refusal == LinkFailure::PointOffTavrino) {
        // Under Wine a pointer move of the press before, handled late by a
        // loaded Tavrino, can put the pointer back there: it is put once more.
        trace.Note("the pointer was not on the point: put there again");
        windows.SetCursorPos(at.X, at.Y);
        refusal = CheckPress(windows, mainWindow, source, at);
      }
      if (refusal) return refusal;
      return uncovered(source, frame, at);
    };
  };
  const auto pressed = [&](std::optional<LinkOutcome> end) {
    if (!end) watch.Own();
    return end;
  };
  const auto ended = [&](std::optional<LinkOutcome> outcome) {
    outcome->TelNo = telNo;
    return *outcome;
  };

  InputPacer pacer(windows);
  bool answeredForClear = false;
  // The search screen, opened from the main menu when the menu is what is up.
  if (NeedsMenuClick(menuCount)) {
    const WindowHandle menuWindow = FindMenuWindow(windows, mdiClient, settings);
    trace.Lookup("menu window", menuWindow);
    const auto menuFrame = menuWindow == kNoWindow ? std::nullopt : windows.GetWindowRect(menuWindow);
    if (menuWindow != kNoWindow) trace.Rect("menu window", menuFrame);
    if (!menuFrame) return failed(LinkFailure::MainMenuMissing);
    const Point menuButton = OffsetFrom(*menuFrame, settings.MenuButtonPos);
    trace.PointAt("menu button", menuButton);
    TimedWait press(trace, windows, "up to the menu button press");
    if (auto end = pressed(ClickAt(windows, pacer,
                                   {menuButton, LinkStep::MenuButton, kAfterMenuPressMs,
                                    checkedAgainst(menuWindow, *menuFrame), noOthersInput},
                                   settings.StopStep))) {
      return ended(end);
    }
    press.Stop();
    // Tavrino is asked whether it answers while the pause still runs, as
    // before every press; the search screen is looked for once Tavrino has
    // had the whole pause to open it. A link halting at the clear button
    // asks nothing.
    TimedWait opening(trace, windows, "pause after the menu button press");
    pacer.WaitUntilDue(kMakeReadyAheadUs);
    pressHandled();
    if (settings.StopStep != static_cast<std::int32_t>(LinkStep::ClearButton)) {
      if (!answers()) return failed(LinkFailure::NotResponding, LinkStep::ClearButton);
      answeredForClear = true;
    }
    pacer.WaitUntilDue();
  }
  const WindowHandle searchWindow = FindSearchWindow(windows, mdiClient, settings);
  trace.Lookup("search window", searchWindow);
  const auto found = searchWindow == kNoWindow ? std::nullopt
                                               : SearchScreenClickPoints(windows, searchWindow, settings);
  if (searchWindow != kNoWindow) trace.Rect("search window", found ? std::optional(found->Frame) : std::nullopt);
  if (!found) return failed(LinkFailure::SearchScreenMissing);
  const SearchScreenPoints& points = *found;
  const PressCheck onSearchScreen = checkedAgainst(searchWindow, points.Frame);
  // The clear button, the telephone field and the number: once, and once
  // more when the field did not hold the number.
  const auto enterNumber = [&](bool again) -> std::optional<LinkOutcome> {
    trace.PointAt("clear button", points.ClearButton);
    {
      TimedWait press(trace, windows, "up to the clear button press");
      const Press clear{points.ClearButton, LinkStep::ClearButton, kAfterFieldClickMs,
                        checkedAgainst(searchWindow, points.Frame, answeredForClear && !again), noOthersInput};
      if (auto end = pressed(ClickAt(windows, pacer, clear, settings.StopStep))) return ended(end);
    }
    trace.PointAt("telephone field", points.Tel);
    {
      TimedWait press(trace, windows, "up to the telephone field press");
      const Press tel{points.Tel, LinkStep::TelField, kAfterFieldClickMs, onSearchScreen, noOthersInput};
      if (auto end = pressed(ClickAt(windows, pacer, tel, settings.StopStep))) return ended(end);
    }
    // Straight to the search window, not to the control with the focus.
    TimedWait typing(trace, windows,
                     "typing " + std::to_string(telNo.size()) + " characters with the pauses before them");
    for (std::size_t i = 0; i < telNo.size(); ++i) {
      pacer.WaitUntilDue();
      if (watch.OthersInput()) {
        trace.Note("keyboard or mouse input by someone else before character " + std::to_string(i + 1));
        return failed(LinkFailure::AgentInput);
      }
      if (pastDeadline(0)) return failed(LinkFailure::NotResponding);
      // A character not taken by the deadline is not waited for beyond it.
      const std::int64_t leftMs = (deadline - windows.MonotonicMicroseconds()) / 1000;
      const auto timeoutMs = static_cast<std::uint32_t>(std::clamp<std::int64_t>(leftMs, 1, kRespondingTimeoutMs));
      if (!windows.SendCharacter(searchWindow, static_cast<std::uint8_t>(telNo[i]), timeoutMs)) {
        trace.Note("character " + std::to_string(i + 1) + " not taken within " + std::to_string(timeoutMs) + " ms");
        pin.TargetStoppedAnswering();
        return failed(LinkFailure::StoppedResponding);
      }
      // From the moment Tavrino has handled it: a character it was slow to
      // take must not shorten the pause before the next.
      pacer.Taken(kAfterCharacterMs);
    }
    typing.Stop();
    pacer.Lengthen(kBeforeSearchClickMs);
    return std::nullopt;
  };
  // What the telephone field holds, read back in the last milliseconds of the
  // pause before the search press; only when it is a field of Tavrino's own
  // that holds text. Its text is compared, never kept or logged.
  const auto checkField = [&]() -> FieldCheck {
    pacer.WaitUntilDue(kFieldCheckAheadUs);
    TimedWait reading(trace, windows, "telephone field check");
    const WindowHandle field = TelFieldAt(windows, searchWindow, points.Tel);
    if (field == kNoWindow) return FieldCheck::NotVerified;
    const auto text = windows.ReadText(field, kFieldReadBytes, kFieldReadTimeoutMs);
    if (!text) return FieldCheck::NotVerified;
    return *text == telNo ? FieldCheck::Matched : FieldCheck::Differed;
  };

  if (auto end = enterNumber(false)) return *end;
  // A halt at the search button presses nothing, so there is nothing to
  // guard: the halt stays as it always was.
  if (settings.Verify == VerifyMode::Off) {
    trace.Note("telephone field: not verified (VERIFY=0)");
  } else if (settings.StopStep != static_cast<std::int32_t>(LinkStep::SearchButton)) {
    switch (checkField()) {
      case FieldCheck::Matched:
        trace.Note("telephone field: matched");
        break;
      case FieldCheck::NotVerified:
        trace.Note("telephone field: not verified");
        break;
      case FieldCheck::Differed:
        trace.Note("telephone field: differed from the number typed; clearing and typing again");
        if (auto end = enterNumber(true)) return *end;
        if (checkField() != FieldCheck::Matched) {
          trace.Note("telephone field: differed again; search button not pressed");
          return failed(LinkFailure::FieldMismatch, LinkStep::SearchButton);
        }
        trace.Note("telephone field: retyped and matched");
        break;
    }
  }
  trace.PointAt("search button", points.FindButton);
  TimedWait press(trace, windows, "up to the search button press");
  if (auto end = ClickAt(windows, pacer, {points.FindButton, LinkStep::SearchButton, 0, onSearchScreen, noOthersInput},
                         settings.StopStep)) {
    return ended(end);
  }
  return LinkOutcome::Linked();
}

}  // namespace tavrino
