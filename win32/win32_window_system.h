#pragma once

// The window system of the real desktop. Each method makes the one
// user32/kernel32/advapi32 call it names (or one small group of them) and
// decides nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "driver/window_system.h"
#include "win32/clock.h"
#include "win32/crash_guard.h"
#include "win32/message_loop.h"
#include "win32/timer_resolution.h"

namespace tavrino {

// The read-only half: all the inspector gets.
class Win32WindowQueries : public virtual WindowQueries {
 public:
  WindowHandle FindChildWindow(WindowHandle parent, const std::string& className,
                               const std::optional<std::string>& caption) override;
  std::vector<WindowHandle> Descendants(WindowHandle parent) override;
  std::vector<WindowHandle> Children(WindowHandle parent) override;
  std::string ClassName(WindowHandle window) override;
  std::string Caption(WindowHandle window) override;
  WindowHandle Parent(WindowHandle window) override;
  bool WindowExists(WindowHandle window) override;
  bool IsMinimized(WindowHandle window) override;
  bool IsMaximized(WindowHandle window) override;
  bool IsWindowVisible(WindowHandle window) override;
  bool IsWindowEnabled(WindowHandle window) override;
  bool IsTopMost(WindowHandle window) override;
  std::optional<WindowRect> GetWindowRect(WindowHandle window) override;
  WindowHandle WindowAtPoint(std::int32_t x, std::int32_t y) override;
  WindowHandle WindowAtPointWithin(WindowHandle root, std::int32_t x, std::int32_t y) override;
  WindowHandle TopLevelOf(WindowHandle window) override;
  bool IsOnAnyScreen(std::int32_t x, std::int32_t y) override;
  std::optional<Point> CursorPos() override;
  bool MouseButtonsSwapped() override;
  std::uint32_t OwnerProcessId(WindowHandle window) override;
  std::string OwnerProcessName(WindowHandle window) override;
  std::optional<LaunchId> PinMarkOf(WindowHandle window) override;
  std::optional<IntegrityLevel> OwnerIntegrity(WindowHandle window) override;
  std::optional<IntegrityLevel> OwnIntegrity() override;
  std::optional<bool> InputDesktopIsOurs() override;
  bool IsResponding(WindowHandle window, std::uint32_t timeoutMs) override;
  bool AnswersWithin(WindowHandle window, std::uint32_t timeoutMs) override;
  std::uint32_t TextLength(WindowHandle window) override;
};

// Both halves: TavrinoLink's. The event pass runs the link window's dialog
// keys through `filter`, so Esc and Alt+N still act during a link. A pin's
// mark is reported to `crashGuard` (none: a program that cannot crash mid-pin).
class Win32WindowSystem final : public WindowSystem, public Win32WindowQueries {
 public:
  Win32WindowSystem(CrashGuard* crashGuard, MessageFilter filter);

  void SetWindowTopMostAsync(WindowHandle window, bool topMost) override;
  void SetPinMark(WindowHandle window, const LaunchId& maker) override;
  void ClearPinMark(WindowHandle window) override;
  LaunchId OwnLaunch() override;
  void SetForegroundWindow(WindowHandle window) override;
  void ShowWindowAsync(WindowHandle window, ShowCommand command) override;
  void WaitForOwnerInputIdle(WindowHandle window, std::uint32_t timeoutMs) override;
  void SetCursorPos(std::int32_t x, std::int32_t y) override;
  void InjectMouseButton(MouseButton button, bool down, std::int32_t x, std::int32_t y) override;
  bool SendCharacter(WindowHandle window, std::uint8_t code, std::uint32_t timeoutMs) override;
  std::optional<std::string> ReadText(WindowHandle window, std::size_t maxBytes, std::uint32_t timeoutMs) override;
  bool BringToFrontOfMdi(WindowHandle mdiClient, WindowHandle child, std::uint32_t timeoutMs) override;
  std::optional<std::uint32_t> LastInputTick() override;
  std::uint32_t TickCount() override;
  bool AnyKeyOrButtonDown() override;
  void Sleep(std::uint32_t milliseconds) override;
  // The first pause of 1 ms or more raises the finer system timer; it stays
  // raised until ReleaseFineTimer.
  void Pause(std::uint32_t milliseconds) override;
  // A WM_QUIT met here stops the pass and is posted again for the main loop.
  void ProcessPendingEvents() override;
  std::int64_t MonotonicMicroseconds() override;

  // Puts the system timer back; called at the end of each link, before any
  // message box, so the timer is never held while the program waits for the user.
  void ReleaseFineTimer() { m_fineTimer.reset(); }

 private:
  CrashGuard* m_crashGuard;
  MessageFilter m_filter;
  Win32Clock m_clock;
  std::optional<TimerResolution> m_fineTimer;
};

}  // namespace tavrino
