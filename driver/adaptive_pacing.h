#pragma once

// [PACING] ADAPTIVE=1: the waits that stand in for the link's fixed pauses.
// Each pause gives Tavrino time for one thing (the search screen to open, the
// field to empty, the field to take the keyboard focus); here the link waits,
// bounded, until that thing is seen, and goes on at once. The checks before
// each press stay as they are in the press guard. A link that cannot read the
// telephone field back, or that met a bound, holds the fixed pauses for the
// rest of its way, since only the field check can tell what a wait missed.

#include <cstdint>
#include <functional>
#include <string>

#include "driver/link_trace.h"
#include "driver/window_system.h"

namespace tavrino {

// A slow but healthy Tavrino opens its search screen within a second of the
// menu press; 3 s is six times the fixed pause it replaces.
inline constexpr std::int64_t kSearchScreenBoundMs = 3000;
// A control takes a press within milliseconds; 1 s is ten times the fixed
// pause after the clear and the telephone presses.
inline constexpr std::int64_t kPressEffectBoundMs = 1000;

class AdaptivePacing {
 public:
  AdaptivePacing(Uses<WindowState, Answering, Time> windows, LinkTrace& trace, bool on);
  AdaptivePacing(const AdaptivePacing&) = delete;
  AdaptivePacing& operator=(const AdaptivePacing&) = delete;

  // True while the link waits for what each pause is for.
  bool On() const { return m_on; }
  // The pause to hold after an input: the fixed one, or none while the link
  // waits for what it is for instead.
  std::uint32_t PauseAfter(std::uint32_t fixedMs) const { return m_on ? 0 : fixedMs; }
  // The fixed pauses hold from here to the end of the link; the trace says why.
  void FallBack(const std::string& why);

  // After the menu press: until `find` gives a search window that is
  // visible, at most kSearchScreenBoundMs. False when the bound passed first
  // (the link then reports the missing search screen).
  bool WaitForSearchScreen(const std::function<WindowHandle()>& find);
  // After the clear press: until the telephone field `field` is empty where
  // its length can be told, at most kPressEffectBoundMs. That Tavrino has
  // handled the press is asked by the telephone press's guard.
  void AfterClearPress(WindowHandle field);
  // After the telephone press: until `field` has the keyboard focus of
  // Tavrino's thread (the press is handled, and the clear press queued before
  // it), at most kPressEffectBoundMs, then until Tavrino is idle for input.
  void AfterTelPress(WindowHandle mainWindow, WindowHandle field);

 private:
  // The bound passed: noted, and the fixed pauses from here on.
  void BoundPassed(const std::string& what, std::int64_t boundMs);

  WindowState& m_state;
  Answering& m_answering;
  Time& m_time;
  LinkTrace& m_trace;
  bool m_on;
  bool m_fineTimerRaised = false;
};

}  // namespace tavrino
