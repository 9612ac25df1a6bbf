#pragma once

#include <cstdint>
#include <optional>

#include "driver/launch_id.h"
#include "driver/window_system.h"

namespace tavrino {

// How long the release asks Tavrino whether it answers before it releases the
// pin in the ordinary, waiting way. A Tavrino that does not answer gets the
// release without waiting, and does it once it wakes.
inline constexpr std::uint32_t kUnpinAnswerTimeoutMs = 1000;

// Holds Tavrino's main window in the top-most band for as long as it lives,
// and releases it on every way out: return, halt, failure or exception.
//
// Only a pin this link made is released: a Tavrino its user keeps "always on
// top" is left so. The window carries a mark naming this launch (process id
// and start) from just before the pin until just after its release, so that a launch after a link
// that died half-way can find the pin and release it.
class TopMostPin {
 public:
  // Pins at once, unless the window is top-most already. A pin that fails
  // halfway is released before the failure goes on.
  TopMostPin(WindowSystem& windows, WindowHandle window);
  // Best effort: a failure while unwinding from another one must not end the
  // program.
  ~TopMostPin();
  TopMostPin(const TopMostPin&) = delete;
  TopMostPin& operator=(const TopMostPin&) = delete;

  // The link saw Tavrino stop answering: the release will not wait for it.
  void TargetStoppedAnswering() { m_targetAnswers = false; }
  // Releases the pin now; later calls do nothing.
  void Release();

 private:
  WindowSystem& m_windows;
  WindowHandle m_window;
  bool m_held = false;
  bool m_targetAnswers = true;
};

// Releases the pins that links which died half-way left behind: every
// top-level window whose mark names a launch that certainly ended. A mark whose
// maker runs, or may run, is never touched: that link may be pinning right
// now, and nothing is swept when that cannot be told. Never waits for the
// windows' programs. Called at each launch's start, before its lookups, with
// the line's lock held, so that the turn does not pass while it sweeps.
void ReleaseStalePins(WindowSystem& windows, const LivenessFunction& makerLiveness);

}  // namespace tavrino
