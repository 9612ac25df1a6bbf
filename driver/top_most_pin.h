#pragma once

#include "driver/window_system.h"

namespace tavrino {

// Holds Tavrino's main window in the top-most band for as long as it lives,
// and releases it on every way out: return, halt, failure or exception.
class TopMostPin {
 public:
  // Pins at once. A pin that fails halfway is released before the failure
  // goes on.
  TopMostPin(WindowSystem& windows, WindowHandle window);
  // Best effort: a failure while unwinding from another one must not end the
  // program.
  ~TopMostPin();
  TopMostPin(const TopMostPin&) = delete;
  TopMostPin& operator=(const TopMostPin&) = delete;

  // Releases the pin now; later calls do nothing.
  void Release();

 private:
  WindowSystem& m_windows;
  WindowHandle m_window;
  bool m_held = true;
};

}  // namespace tavrino
