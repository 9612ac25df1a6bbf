#pragma once

// The window system of the real desktop, in the roles of driver/window_roles.h.
// Each method makes the one user32/kernel32/advapi32 call it names (or one
// small group of them) and decides nothing: the driver decides.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "driver/window_roles.h"
#include "win32/crash_guard.h"
#include "win32/message_loop.h"
#include "win32/system_clock.h"
#include "win32/timer_resolution.h"

namespace tavrino {

// The roles that only read: all the inspector gets.
class Win32WindowQueries : public WindowTree,
                           public WindowState,
                           public ProcessFacts,
                           public Answering,
                           public InputState {
 public:
  // The window tree.
  WindowHandle FindChildWindow(WindowHandle parent, const std::string& className,
                               const std::optional<std::string>& caption) override;
  std::vector<WindowHandle> Descendants(WindowHandle parent) override;
  std::vector<WindowHandle> Children(WindowHandle parent) override;
  std::string ClassName(WindowHandle window) override;
  std::string Caption(WindowHandle window) override;
  WindowHandle Parent(WindowHandle window) override;
  WindowHandle TopLevelOf(WindowHandle window) override;
  bool WindowExists(WindowHandle window) override;
  WindowHandle WindowAtPoint(std::int32_t x, std::int32_t y) override;
  WindowHandle WindowAtPointWithin(WindowHandle root, std::int32_t x, std::int32_t y) override;
  // A window's state.
  bool IsMinimized(WindowHandle window) override;
  bool IsMaximized(WindowHandle window) override;
  bool IsWindowVisible(WindowHandle window) override;
  bool IsWindowEnabled(WindowHandle window) override;
  bool IsTopMost(WindowHandle window) override;
  std::optional<WindowRect> GetWindowRect(WindowHandle window) override;
  std::uint32_t TextLength(WindowHandle window) override;
  WindowHandle KeyboardFocusOf(WindowHandle window) override;
  // Process facts.
  std::uint32_t OwnerProcessId(WindowHandle window) override;
  std::string OwnerProcessName(WindowHandle window) override;
  std::optional<IntegrityLevel> OwnerIntegrity(WindowHandle window) override;
  std::optional<IntegrityLevel> OwnIntegrity() override;
  std::optional<bool> InputDesktopIsOurs() override;
  // Answering.
  bool IsResponding(WindowHandle window, std::uint32_t timeoutMs) override;
  bool AnswersWithin(WindowHandle window, std::uint32_t timeoutMs) override;
  void WaitForOwnerInputIdle(WindowHandle window, std::uint32_t timeoutMs) override;
  // The keyboard and the mouse, as they can be read.
  std::optional<Point> CursorPos() override;
  bool MouseButtonsSwapped() override;
  bool IsOnAnyScreen(std::int32_t x, std::int32_t y) override;
  std::optional<std::uint32_t> LastInputTick() override;
  std::uint32_t TickCount() override;
  bool AnyKeyOrButtonDown() override;
};

// Every role: TavrinoLink's. The event pass runs the link window's dialog
// keys through `filter`, so Esc and Alt+N still act during a link. The pin
// the driver guards is handed to `crashGuard`.
class Win32WindowSystem final : public Win32WindowQueries,
                                public WindowControl,
                                public PinMarks,
                                public Input,
                                public Time {
 public:
  Win32WindowSystem(CrashGuard& crashGuard, MessageFilter filter);

  // Window control.
  void SetWindowTopMostAsync(WindowHandle window, bool topMost) override;
  void SetForegroundWindow(WindowHandle window) override;
  void ShowWindowAsync(WindowHandle window, ShowCommand command) override;
  bool BringToFrontOfMdi(WindowHandle mdiClient, WindowHandle child, std::uint32_t timeoutMs) override;
  // Pin marks and the crash guard.
  LaunchId OwnLaunch() override;
  std::optional<LaunchId> PinMarkOf(WindowHandle window) override;
  void SetPinMark(WindowHandle window, const LaunchId& maker) override;
  void ClearPinMark(WindowHandle window) override;
  void GuardPin(WindowHandle window) override;
  void UnguardPin() override;
  // The link's input.
  void SetCursorPos(std::int32_t x, std::int32_t y) override;
  void InjectMouseButton(MouseButton button, bool down, std::int32_t x, std::int32_t y) override;
  bool SendCharacter(WindowHandle window, std::uint8_t code, std::uint32_t timeoutMs) override;
  std::optional<std::string> ReadText(WindowHandle window, std::size_t maxBytes, std::uint32_t timeoutMs) override;
  // Time.
  std::int64_t MonotonicMicroseconds() override;
  void Sleep(std::uint32_t milliseconds) override;
  void Pause(std::uint32_t milliseconds) override;
  void RaiseFineTimer() override;
  // A WM_QUIT met here stops the pass and is posted again for the main loop.
  void ProcessPendingEvents() override;

  // Puts the system timer back; called at the end of each link, before any
  // message box, so the timer is never held while the program waits for the user.
  void ReleaseFineTimer() { m_fineTimer.reset(); }

 private:
  CrashGuard& m_crashGuard;
  MessageFilter m_filter;
  SystemClock m_clock;
  std::optional<TimerResolution> m_fineTimer;
};

}  // namespace tavrino
