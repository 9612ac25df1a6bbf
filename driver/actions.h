#pragma once

// What the link does to Tavrino, and the waits between: the routines
// RunLink is built from.

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

#include "driver/link_outcome.h"
#include "driver/window_system.h"
#include "settings/link_settings.h"

namespace tavrino {

// How long the link waits for Tavrino to be idle for input before it goes on
// all the same: a Tavrino still busy after 10 s is not going to settle.
inline constexpr std::uint32_t kTargetIdleTimeoutMs = 10000;
// How often, and how far apart, the main window's visibility is tested: 5 s in
// all, as long as Windows gives a window before it calls it hung; a Tavrino
// brought back from the taskbar shows within milliseconds.
inline constexpr int kVisibilityTests = 500;
inline constexpr std::int64_t kVisibilityPollMs = 10;

// Waits `count` ms on the monotonic clock while this program's events keep
// flowing; a count of 0 or less returns at once without processing events.
void WaitMilliseconds(Time& time, std::int64_t count);

// Asks `done` until it holds, at most `boundMs`: at once, then for the first
// millisecond after each yield of the time slice (what was asked of another
// program is mostly done within it), then every millisecond with this
// program's events flowing. False when the bound passed first.
bool WaitUntil(Time& time, std::int64_t boundMs, const std::function<bool()>& done);

// Tests the window's visibility up to kVisibilityTests times, kVisibilityPollMs
// and one more pass of events between tests; false when it never became visible.
bool WaitUntilVisible(Uses<WindowState, Time> windows, WindowHandle window);

// The pauses between the inputs of the search-screen sequence (presses and
// typed characters). Each input gives Tavrino a pause before the next one,
// counted from the moment the input was taken: a release once the system has
// it, a character once Tavrino has handled it, so that a slow hand-over never
// shortens the pause after it. The next input is held until that moment has
// passed, rather than following a sleep: what a press needs first (the
// pointer on its point, the checks that it will land on Tavrino) is made
// during the last milliseconds of the pause, and the press follows the pause
// at once.
//
// The first pause of 1 ms or more raises the finer system timer (its owner puts
// it back at the end of the link): after the first press, where the cost of
// raising it is taken out of a pause the link holds anyway instead of being
// added before the first press. The time raising took counts as paused, so the
// pause does not grow by it. A pause of 0 only gives up the time slice and
// needs no finer timer; a poll (Sleep) never raises it, so a link halted at its
// first press, whose waits are all polls, does not load the timer's library.
class InputPacer {
 public:
  explicit InputPacer(Time& time) : m_time(time) {}

  // The input just taken: the next one is held `pauseMs` from now.
  void Taken(std::uint32_t pauseMs);
  // The next input is held `ms` longer.
  void Lengthen(std::uint32_t ms) { m_due += std::int64_t{ms} * 1000; }
  // Sleeps until `aheadUs` microseconds before the next input may go, to the
  // microsecond; returns at once when that moment has passed.
  void WaitUntilDue(std::int64_t aheadUs = 0);

 private:
  void Pause(std::uint32_t milliseconds);

  Time& m_time;
  // On the monotonic clock; the first input is held by nothing.
  std::int64_t m_due = std::numeric_limits<std::int64_t>::min() / 2;
  bool m_fineTimerRaised = false;
};

// How long before the end of the pause before it a press makes ready: long
// enough for the pointer move and the round trip to Tavrino's thread under
// load, short enough that what the checks saw still holds when it presses.
inline constexpr std::int64_t kMakeReadyAheadUs = 5'000;

// Why a press at this point must not be made now; nullopt when it may.
using PressCheck = std::function<std::optional<LinkFailure>(Point at)>;

// Why the link must stop before it moves the pointer for a press; nullopt
// when it may go on.
using MoveCheck = std::function<std::optional<LinkFailure>()>;

// One press of the link: where, which step it is, the pause Tavrino gets
// after it, what must hold before the pointer moves for it, once the pointer
// is on its point, and as the very last thing before the button goes down,
// after every wait of the press (nothing when empty).
struct Press {
  Point At;
  LinkStep Step = LinkStep::None;
  std::uint32_t PauseAfterMs = 0;
  PressCheck Check;
  MoveCheck BeforeMove;
  PressCheck LastLook;
};

// Once the pause before it is `kMakeReadyAheadUs` from its end, moves the
// pointer to the press's point; halts there when `stopStep` names its step,
// as the pause ends. Else asks its check (when given) whether the press may
// be made, and once the pause is over its last look; if both let it, presses
// and releases the button that acts as the primary one at once, and holds the
// next input its pause from the release. nullopt when it pressed; otherwise how the link ends here:
// halted at the press's step, or failed before pressing it.
std::optional<LinkOutcome> ClickAt(Uses<InputState, Input> windows, InputPacer& pacer, const Press& press,
                                   std::int32_t stopStep);

}  // namespace tavrino
