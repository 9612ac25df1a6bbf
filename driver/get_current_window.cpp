#include "driver/get_current_window.h"

#include <cstdint>

#include "driver/actions.h"
#include "driver/locate.h"
#include "driver/messages.h"
#include "driver/scope_exit.h"

namespace tavrino {

namespace {

// The halt steps that StopStep names, one per click.
constexpr std::int32_t kHaltAtMenuButton = 1;
constexpr std::int32_t kHaltAtClearButton = 2;
constexpr std::int32_t kHaltAtTel = 3;
constexpr std::int32_t kHaltAtFindButton = 4;

constexpr std::int64_t kMaximizeSettleMs = 1000;
constexpr std::uint32_t kAfterMenuClickMs = 500;
constexpr std::uint32_t kAfterFieldClickMs = 100;
constexpr std::uint32_t kAfterCharacterMs = 50;
constexpr std::uint32_t kBeforeSearchClickMs = 100;

}  // namespace

void GetCurrentWindow(WindowSystem& windows, const LinkSettings& settings, const std::string& telNo) {
  const WindowHandle mainWindow = FindMainWindow(windows, settings);
  if (mainWindow == kNoWindow) {
    windows.ShowErrorMessage(kMessageStartTavrino);
    return;
  }
  const WindowHandle mdiClient = FindMdiClient(windows, mainWindow);
  if (mdiClient == kNoWindow) {
    windows.ShowErrorMessage(kMessageNoMdiClient);
    return;
  }
  const std::int32_t menuCount = CountMenuWindowsBelow(windows, mdiClient, settings.MenuClass);
  if (!IsKnownMenuCount(menuCount)) {
    windows.ShowErrorMessage(kMessageUnknownMenuState);
    return;
  }

  // Armed before the pin itself, so a pin that fails halfway is released too.
  ScopeExit unpin([&] { SetTopMost(windows, mainWindow, false); });
  SetTopMost(windows, mainWindow, true);
  // The user must be able to reach the error box: Tavrino is unpinned first.
  const auto fail = [&](const char* message) {
    SetTopMost(windows, mainWindow, false);
    windows.ShowErrorMessage(message);
  };

  windows.SetForegroundWindow(mainWindow);
  if (windows.IsMinimized(mainWindow) || windows.IsMaximized(mainWindow)) {
    windows.ShowWindow(mainWindow, ShowCommand::ShowMaximized);
    WaitMilliseconds(windows, kMaximizeSettleMs);
  } else {
    windows.ShowWindow(mainWindow, ShowCommand::Restore);
  }
  WaitForTargetIdle(windows, mainWindow);
  if (!WaitUntilVisible(windows, mainWindow)) {
    fail(kMessageNotVisible);
    return;
  }

  // The search screen, opened from the main menu when the menu is what is up.
  if (NeedsMenuClick(menuCount)) {
    const WindowHandle menuWindow = FindMenuWindow(windows, mdiClient, settings);
    const auto menuButton = menuWindow == kNoWindow ? std::nullopt : MenuButtonPoint(windows, menuWindow, settings);
    if (!menuButton) {
      fail(kMessageOpenMainMenu);
      return;
    }
    if (ClickAt(windows, *menuButton, kHaltAtMenuButton, settings.StopStep, kAfterMenuClickMs) ==
        ClickResult::Halted) {
      return;
    }
  }
  const WindowHandle searchWindow = FindSearchWindow(windows, mdiClient, settings);
  const auto points = searchWindow == kNoWindow ? std::nullopt : SearchScreenClickPoints(windows, searchWindow, settings);
  if (!points) {
    fail(kMessageBackToMainMenu);
    return;
  }
  if (ClickAt(windows, points->ClearButton, kHaltAtClearButton, settings.StopStep, kAfterFieldClickMs) ==
          ClickResult::Halted ||
      ClickAt(windows, points->Tel, kHaltAtTel, settings.StopStep, kAfterFieldClickMs) == ClickResult::Halted) {
    return;
  }
  // Straight to the search window, not to the control with the focus.
  for (const char character : telNo) {
    windows.SendCharacter(searchWindow, static_cast<std::uint8_t>(character));
    // From the moment Tavrino has handled it: a character it was slow to take
    // must not shorten the pause before the next.
    PauseSince(windows, windows.MonotonicMicroseconds(), kAfterCharacterMs);
  }
  windows.Sleep(kBeforeSearchClickMs);
  ClickAt(windows, points->FindButton, kHaltAtFindButton, settings.StopStep, 0);
}

}  // namespace tavrino
