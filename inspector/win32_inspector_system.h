/*
 * Declares the InspectorSystem that asks the running Windows desktop. It adds no fields, so the
 * methods depend on no order of calls, and each answer holds only for the moment it was given.
 */
#pragma once

#include "inspector/inspector_system.h"

namespace tavrino {

// One Win32 call (or one small group of them) per question; decides nothing.
class Win32InspectorSystem final : public InspectorSystem {
 public:
  std::vector<WindowHandle> TopLevelWindows() override;
  // Direct children only, front to back.
  std::vector<WindowHandle> Children(WindowHandle parent) override;
  std::string ClassName(WindowHandle window) override;
  // May block for about a second on a target that does not reply.
  std::string Caption(WindowHandle window) override;
  WindowHandle Parent(WindowHandle window) override;
  std::optional<WindowRect> WindowRectOf(WindowHandle window) override;
  bool IsVisible(WindowHandle window) override;
  bool IsMinimized(WindowHandle window) override;
  bool IsTopMost(WindowHandle window) override;
  WindowHandle WindowAtPoint(std::int32_t x, std::int32_t y) override;
  // kNoWindow when the point is outside the frame of root, and root itself when no child is hit.
  WindowHandle WindowAtPointWithin(WindowHandle root, std::int32_t x, std::int32_t y) override;
  bool IsOnAnyScreen(std::int32_t x, std::int32_t y) override;
  Elevation OwnerElevation(WindowHandle window) override;
  Elevation OwnElevation() override;
  bool InputDesktopAvailable() override;
  bool IsResponding(WindowHandle window) override;
  bool MouseButtonsSwapped() override;
};

}  // namespace tavrino
