#pragma once

// The read-only questions the inspector asks beyond those the driver asks
// through WindowSystem. Like WindowSystem, handles are opaque integers so the
// inspection logic builds and is tested without Windows; the Win32
// implementation makes one call per method and decides nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "driver/window_system.h"

namespace tavrino {

enum class Elevation { Elevated, NotElevated, Unknown };

class InspectorSystem {
 public:
  virtual ~InspectorSystem() = default;

  // Top-level windows, front to back.
  virtual std::vector<WindowHandle> TopLevelWindows() = 0;
  // Direct children of `parent`, front to back.
  virtual std::vector<WindowHandle> Children(WindowHandle parent) = 0;
  // The window's class name (8-bit); empty when it cannot be read.
  virtual std::string ClassName(WindowHandle window) = 0;
  // The window's caption (8-bit), as FindWindowExA compares it.
  virtual std::string Caption(WindowHandle window) = 0;
  // The parent for a child window; kNoWindow for a top-level one.
  virtual WindowHandle Parent(WindowHandle window) = 0;
  // The outer frame in screen coordinates; nullopt when it cannot be read.
  virtual std::optional<WindowRect> WindowRectOf(WindowHandle window) = 0;
  virtual bool IsVisible(WindowHandle window) = 0;
  virtual bool IsMinimized(WindowHandle window) = 0;
  virtual bool IsTopMost(WindowHandle window) = 0;

  // The window a click at this screen position reaches now (WindowFromPoint).
  virtual WindowHandle WindowAtPoint(std::int32_t x, std::int32_t y) = 0;
  // The deepest visible window of `root`'s own tree at this screen position,
  // as if nothing else covered it; kNoWindow when the point is outside `root`.
  virtual WindowHandle WindowAtPointWithin(WindowHandle root, std::int32_t x, std::int32_t y) = 0;
  // False when the position lies on no monitor.
  virtual bool IsOnAnyScreen(std::int32_t x, std::int32_t y) = 0;

  // Whether the process owning `window` runs elevated; Unknown when it
  // cannot be opened.
  virtual Elevation OwnerElevation(WindowHandle window) = 0;
  virtual Elevation OwnElevation() = 0;
  // False on a locked screen or a disconnected session: input goes nowhere.
  virtual bool InputDesktopAvailable() = 0;
  // False when the window's thread has not handled messages for a while.
  virtual bool IsResponding(WindowHandle window) = 0;
  virtual bool MouseButtonsSwapped() = 0;
};

}  // namespace tavrino
