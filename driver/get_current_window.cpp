#include "driver/get_current_window.h"

#include <cstdint>

#include "driver/actions.h"
#include "driver/link_checks.h"
#include "driver/locate.h"
#include "driver/top_most_pin.h"

namespace tavrino {

namespace {

constexpr std::int64_t kMaximizeSettleMs = 1000;
constexpr std::uint32_t kAfterMenuClickMs = 500;
constexpr std::uint32_t kAfterFieldClickMs = 100;
constexpr std::uint32_t kAfterCharacterMs = 50;
constexpr std::uint32_t kBeforeSearchClickMs = 100;

}  // namespace

LinkOutcome GetCurrentWindow(WindowSystem& windows, const LinkSettings& settings, const std::string& telNo) {
  const auto failed = [&](LinkFailure failure, LinkStep step = LinkStep::None) {
    return LinkOutcome::Failed(failure, telNo, step);
  };
  if (IsRefusedNumber(telNo)) return failed(LinkFailure::NumberRefused);

  const WindowHandle mainWindow = FindMainWindow(windows, settings);
  if (mainWindow == kNoWindow) return failed(LinkFailure::TavrinoNotRunning);
  const WindowHandle mdiClient = FindMdiClient(windows, mainWindow);
  if (mdiClient == kNoWindow) return failed(LinkFailure::NoMdiClient);
  const std::int32_t menuCount = CountMenuWindowsBelow(windows, mdiClient, settings.MenuClass);
  if (!IsKnownMenuCount(menuCount)) return failed(LinkFailure::UnknownMenuState);
  if (const auto dropped = InputWouldBeDropped(windows, mainWindow)) return failed(*dropped);
  // A frozen Tavrino would hold this program inside the pin itself, with
  // Tavrino above every window and nothing to tell the agent why.
  if (!windows.IsResponding(mainWindow, kRespondingTimeoutMs)) return failed(LinkFailure::NotResponding);

  // Released on every way out, so that each message is shown over an
  // unpinned Tavrino the user can get past.
  TopMostPin pin(windows, mainWindow);

  windows.SetForegroundWindow(mainWindow);
  if (windows.IsMinimized(mainWindow) || windows.IsMaximized(mainWindow)) {
    windows.ShowWindow(mainWindow, ShowCommand::ShowMaximized);
    WaitMilliseconds(windows, kMaximizeSettleMs);
  } else {
    windows.ShowWindow(mainWindow, ShowCommand::Restore);
  }
  WaitForTargetIdle(windows, mainWindow);
  if (!WaitUntilVisible(windows, mainWindow)) return failed(LinkFailure::NotVisible);

  // Before each press: a frozen Tavrino queues injected clicks and replays
  // them when it wakes, long after they mean anything.
  const auto checkedAgainst = [&](WindowHandle source) -> PressCheck {
    return [&windows, &pin, mainWindow, source](Point at) -> std::optional<LinkFailure> {
      if (!windows.IsResponding(mainWindow, kRespondingTimeoutMs)) {
        pin.TargetStoppedAnswering();
        return LinkFailure::NotResponding;
      }
      return CheckPress(windows, mainWindow, source, at);
    };
  };
  const auto ended = [&](std::optional<LinkOutcome> outcome) {
    outcome->TelNo = telNo;
    return *outcome;
  };

  // The search screen, opened from the main menu when the menu is what is up.
  if (NeedsMenuClick(menuCount)) {
    const WindowHandle menuWindow = FindMenuWindow(windows, mdiClient, settings);
    const auto menuButton = menuWindow == kNoWindow ? std::nullopt : MenuButtonPoint(windows, menuWindow, settings);
    if (!menuButton) return failed(LinkFailure::MainMenuMissing);
    if (auto end = ClickAt(windows, *menuButton, LinkStep::MenuButton, settings.StopStep, kAfterMenuClickMs,
                           checkedAgainst(menuWindow))) {
      return ended(end);
    }
  }
  const WindowHandle searchWindow = FindSearchWindow(windows, mdiClient, settings);
  const auto points = searchWindow == kNoWindow ? std::nullopt : SearchScreenClickPoints(windows, searchWindow, settings);
  if (!points) return failed(LinkFailure::SearchScreenMissing);
  const PressCheck onSearchScreen = checkedAgainst(searchWindow);
  if (auto end = ClickAt(windows, points->ClearButton, LinkStep::ClearButton, settings.StopStep, kAfterFieldClickMs,
                         onSearchScreen)) {
    return ended(end);
  }
  if (auto end =
          ClickAt(windows, points->Tel, LinkStep::TelField, settings.StopStep, kAfterFieldClickMs, onSearchScreen)) {
    return ended(end);
  }
  // Straight to the search window, not to the control with the focus.
  for (const char character : telNo) {
    if (!windows.SendCharacter(searchWindow, static_cast<std::uint8_t>(character), kRespondingTimeoutMs)) {
      pin.TargetStoppedAnswering();
      return failed(LinkFailure::StoppedResponding);
    }
    // From the moment Tavrino has handled it: a character it was slow to take
    // must not shorten the pause before the next.
    PauseSince(windows, windows.MonotonicMicroseconds(), kAfterCharacterMs);
  }
  windows.Sleep(kBeforeSearchClickMs);
  if (auto end = ClickAt(windows, points->FindButton, LinkStep::SearchButton, settings.StopStep, 0, onSearchScreen)) {
    return ended(end);
  }
  return LinkOutcome::Linked();
}

}  // namespace tavrino
