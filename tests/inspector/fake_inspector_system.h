#pragma once

// The inspector's extra questions answered from the driver's fake window tree,
// so one scripted tree serves both the driver's lookups and the inspector.

#include <map>
#include <utility>

#include "../driver/fake_window_system.h"
#include "inspector/inspector_system.h"

namespace tavrino {

class FakeInspectorSystem : public InspectorSystem {
 public:
  explicit FakeInspectorSystem(FakeWindowSystem& windows) : m_windows(windows) {}

  // Every window handed out by m_windows.Add must be announced here too.
  WindowHandle Add(WindowHandle parent, std::string className, std::string caption, WindowRect rect = {});

  // Scripting.
  WindowRect Screen{0, 0, 1280, 1024};
  // Windows of other programs in front of a point: what WindowFromPoint gives.
  std::map<std::pair<std::int32_t, std::int32_t>, WindowHandle> InFront;
  Elevation TargetElevation = Elevation::NotElevated;
  Elevation OwnElevationValue = Elevation::NotElevated;
  bool InputDesktop = true;
  bool Responding = true;
  bool Swapped = false;

  std::vector<WindowHandle> TopLevelWindows() override { return Children(kNoWindow); }
  std::vector<WindowHandle> Children(WindowHandle parent) override;
  std::string ClassName(WindowHandle window) override { return m_windows.Get(window).ClassName; }
  std::string Caption(WindowHandle window) override { return m_windows.Get(window).Caption; }
  WindowHandle Parent(WindowHandle window) override { return m_windows.Get(window).Parent; }
  std::optional<WindowRect> WindowRectOf(WindowHandle window) override { return m_windows.Get(window).Rect; }
  bool IsVisible(WindowHandle window) override { return m_windows.Get(window).Visible; }
  bool IsMinimized(WindowHandle window) override { return m_windows.Get(window).Minimized; }
  bool IsTopMost(WindowHandle window) override { return m_windows.Get(window).TopMost; }
  WindowHandle WindowAtPoint(std::int32_t x, std::int32_t y) override;
  WindowHandle WindowAtPointWithin(WindowHandle root, std::int32_t x, std::int32_t y) override;
  bool IsOnAnyScreen(std::int32_t x, std::int32_t y) override {
    return x >= Screen.Left && x < Screen.Right && y >= Screen.Top && y < Screen.Bottom;
  }
  Elevation OwnerElevation(WindowHandle) override { return TargetElevation; }
  Elevation OwnElevation() override { return OwnElevationValue; }
  bool InputDesktopAvailable() override { return InputDesktop; }
  bool IsResponding(WindowHandle) override { return Responding; }
  bool MouseButtonsSwapped() override { return Swapped; }

 private:
  bool Contains(WindowHandle window, std::int32_t x, std::int32_t y);

  FakeWindowSystem& m_windows;
  WindowHandle m_count = 0;
};

}  // namespace tavrino
