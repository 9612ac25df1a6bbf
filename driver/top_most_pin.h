#pragma once

#include <cstdint>
#include <optional>

#include "driver/launch_id.h"
#include "driver/window_system.h"

namespace tavrino {

// How long the pin may take to show before the link counts Tavrino as not
// answering: Tavrino does it as it next handles its messages, within
// milliseconds when healthy; 5 s is when Windows itself calls a window hung.
inline constexpr std::uint32_t kPinConfirmMs = 5000;
// How long the pin is looked for before Tavrino is asked whether it has had
// the request, and again after it answered: a healthy Tavrino does it within
// a few milliseconds.
inline constexpr std::uint32_t kPinSettleMs = 100;
// How long the release is watched for, so that a message comes over an
// unpinned Tavrino; one that does not do it by then does it once it wakes.
inline constexpr std::uint32_t kUnpinConfirmMs = 1000;

// Holds Tavrino's main window in the top-most band for as long as it lives,
// and releases it on every way out: return, halt, failure or exception. Both
// are asked without waiting for Tavrino (one that starts a long job just then
// must not hold this program, pinned, with no limit) and watched for.
//
// Only a pin this link made is released: a Tavrino its user keeps "always on
// top" is raised to the top of the band (another program's top-most window
// may lie over it) and left so. The window carries a mark naming this launch
// (process id and start) from just before the pin until just after its
// release, so that a launch after a link that died half-way can find the pin
// and release it; the crash guard knows the pin for exactly as long as the
// mark stands, so that a crash of this launch releases it at once.
class TopMostPin {
 public:
  // Asks for the pin, or for the raise of a window top-most already. A pin
  // that fails halfway is released before the failure goes on. A window
  // top-most under the mark of a launch that `makerLiveness` says is gone (a
  // link killed since the sweep at this launch's start) carries a stale pin,
  // not its user's setting: it is pinned anew as this link's, and released.
  using Roles = Uses<WindowState, Answering, WindowControl, PinMarks, Time>;
  TopMostPin(Roles windows, WindowHandle window, const LivenessFunction& makerLiveness = {});
  // Best effort: a failure while unwinding from another one must not end the
  // program.
  ~TopMostPin();
  TopMostPin(const TopMostPin&) = delete;
  TopMostPin& operator=(const TopMostPin&) = delete;

  // True once the window is in the top-most band, or once Tavrino has had the
  // request and keeps its window out of the band (Wine does so while a box of
  // Tavrino's own is up: the checks before each press see to that); false
  // when Tavrino did not answer within `boundMs`.
  bool WaitUntilHandled(std::uint32_t boundMs);
  // The link saw Tavrino stop answering: the release will not wait for it.
  void TargetStoppedAnswering() { m_targetAnswers = false; }
  // Releases the pin now; later calls do nothing.
  void Release();

 private:
  Roles m_windows;
  WindowState& m_state;
  WindowControl& m_control;
  PinMarks& m_marks;
  Time& m_time;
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
void ReleaseStalePins(Uses<WindowTree, WindowControl, PinMarks> windows, const LivenessFunction& makerLiveness);

}  // namespace tavrino
