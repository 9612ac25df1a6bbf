#pragma once

// What a crash must still do: a link that dies with Tavrino pinned would leave
// Tavrino above every window. The guard is the process's unhandled-exception
// filter; the window system tells it which window is pinned while a pin lasts.

#include <windows.h>

namespace tavrino {

class CrashGuard {
 public:
  CrashGuard() = default;
  // Puts back the filter that was there before Install.
  ~CrashGuard();
  CrashGuard(const CrashGuard&) = delete;
  CrashGuard& operator=(const CrashGuard&) = delete;

  // Becomes the process's filter, after the C runtime has installed its own;
  // the filter before it still runs after the pin is released.
  void Install();
  // The window whose pin a crash releases, until ForgetPin.
  void RememberPin(HWND window);
  void ForgetPin();
};

}  // namespace tavrino
