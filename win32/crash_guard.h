#pragma once

// What a crash must still do: a link that dies with Tavrino pinned would leave
// Tavrino above every window, and the next caller waiting for a turn that a
// dying launch still holds. The guard is the process's unhandled-exception
// filter, its std::terminate handler and its abort handler; the link tells it
// (TopMostPin, through the window system) which window is pinned while a pin
// lasts, and the launch what it must still say.

#include <windows.h>

#include <functional>

namespace tavrino {

class CrashGuard {
 public:
  // Run once, on the failing thread, after the pin's release; `fault` names
  // the fault in a few words ("std::terminate", "abort", "exception
  // C0000005"). Must not count on anything the failing code was doing.
  // `mayShowWindow` is false on any thread but the one that installed the
  // guard: a box there would let the launch's own thread run on meanwhile.
  using LastWords = std::function<void(const char* fault, bool mayShowWindow)>;

  CrashGuard() = default;
  // Puts back the filter and the handlers that were there before Install.
  ~CrashGuard();
  CrashGuard(const CrashGuard&) = delete;
  CrashGuard& operator=(const CrashGuard&) = delete;

  // Becomes the process's unhandled-exception filter, after the C runtime
  // has installed its own, and its std::terminate and abort handler. Each
  // ends the process once the last words are said, and nothing of the link
  // runs after: a crash with the exception's code, std::terminate and abort
  // with 3, as abort gives, and without the runtime's own box.
  void Install();
  // The window whose pin a crash releases, until ForgetPin.
  void RememberPin(HWND window);
  void ForgetPin();
  // What a fault does after the pin's release, until ForgetLastWords.
  void SetLastWords(LastWords lastWords);
  void ForgetLastWords();
};

}  // namespace tavrino
