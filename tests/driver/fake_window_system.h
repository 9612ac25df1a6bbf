#pragma once

// A scripted window system for the driver's tests: a small window tree, a
// clock that only Sleep (and the scripts) move, and the record of every call in
// order as readable text.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "driver/window_system.h"
#include "settings/link_settings.h"

namespace tavrino {

class FakeWindowSystem : public WindowSystem {
 public:
  struct Window {
    WindowHandle Parent = kNoWindow;
    std::string ClassName;
    std::string Caption;
    bool Visible = true;
    bool Minimized = false;
    bool Maximized = false;
    bool TopMost = false;
    std::optional<WindowRect> Rect = WindowRect{};  // nullopt: the frame cannot be read
    int VisibleFromTest = 0;                        // > 0: turns visible at that visibility test
  };

  // Adds a window as the last child of `parent` (kNoWindow: top level); handles count from 1.
  WindowHandle Add(WindowHandle parent, std::string className, std::string caption, WindowRect rect = {});
  Window& Get(WindowHandle window);

  const std::vector<std::string>& Calls() const { return m_calls; }
  int Count(const std::string& prefix) const;
  // The recorded calls that begin with one of `prefixes`, in order.
  std::vector<std::string> CallsStartingWith(const std::vector<std::string>& prefixes) const;
  // The recorded calls but those that begin with one of `prefixes`.
  std::vector<std::string> CallsWithout(const std::vector<std::string>& prefixes) const;

  // Scripting.
  bool ButtonsSwapped = false;
  std::int64_t Now = 1'000'000;  // microseconds; Sleep moves it
  std::int64_t YieldTakes = 100;  // µs that pass in a Sleep(0)
  std::function<void()> OnProcessPendingEvents;
  // The first call whose record starts with this text throws std::runtime_error.
  std::string ThrowOn;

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
  void ProcessPendingEvents() override;
  std::int64_t MonotonicMicroseconds() override;
  void ShowErrorMessage(const std::string& messageUtf8) override;

 private:
  void Record(std::string call);
  bool EnumerateBelow(WindowHandle parent, EnumerateCallback callback, std::intptr_t extra);

  std::vector<Window> m_windows;
  std::vector<std::string> m_calls;
  int m_visibilityTests = 0;
};

}  // namespace tavrino
