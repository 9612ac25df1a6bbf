#pragma once

// The window system of the real desktop (Windows only). Each method makes the
// one user32/kernel32 call it names and decides nothing. The link window
// derives from it for the error box, and may replace the event pass.

#include <cstdint>
#include <optional>
#include <string>

#include "driver/window_system.h"

namespace tavrino {

class Win32WindowSystem : public WindowSystem {
 public:
  Win32WindowSystem();

  WindowHandle FindChildWindow(WindowHandle parent, const std::string& className,
                               const std::optional<std::string>& caption) override;
  void EnumerateDescendants(WindowHandle parent, EnumerateCallback callback, std::intptr_t extra) override;
  std::string ClassName(WindowHandle window) override;
  void SetWindowTopMost(WindowHandle window, bool topMost) override;
  void SetForegroundWindow(WindowHandle window) override;
  bool IsMinimized(WindowHandle window) override;
  bool IsMaximized(WindowHandle window) override;
  void ShowWindow(WindowHandle window, ShowCommand command) override;
  bool IsWindowVisible(WindowHandle window) override;
  void WaitForOwnerInputIdle(WindowHandle window, std::uint32_t timeoutMs) override;
  std::optional<WindowRect> GetWindowRect(WindowHandle window) override;
  void SetCursorPos(std::int32_t x, std::int32_t y) override;
  bool MouseButtonsSwapped() override;
  void InjectMouseButton(MouseButton button, bool down, std::int32_t x, std::int32_t y) override;
  void SendCharacter(WindowHandle window, std::uint8_t code) override;
  void Sleep(std::uint32_t milliseconds) override;
  // Dispatches this thread's pending messages until none is left. A WM_QUIT
  // met here is posted again for the main loop and remembered in QuitSeen().
  void ProcessPendingEvents() override;
  std::int64_t MonotonicMicroseconds() override;
  // ShowErrorMessage stays with the link window, which owns the error box.

  bool QuitSeen() const { return m_quitSeen; }

 private:
  std::int64_t m_counterFrequency;
  bool m_quitSeen = false;
};

// Holds the system timer at 1 ms while it lives, so the link's Sleep(1..100)
// pauses are not rounded up to the 15.6 ms default tick on real Windows.
class TimerResolution {
 public:
  TimerResolution();
  ~TimerResolution();
  TimerResolution(const TimerResolution&) = delete;
  TimerResolution& operator=(const TimerResolution&) = delete;

 private:
  bool m_held;
};

}  // namespace tavrino
