#pragma once

// What the link does to Tavrino, and the waits between: the routines both
// halves of GetCurrentWindow use.

#include <cstdint>
#include <functional>
#include <optional>

#include "driver/link_outcome.h"
#include "driver/window_system.h"
#include "settings/link_settings.h"

namespace tavrino {

inline constexpr std::uint32_t kTargetIdleTimeoutMs = 10000;
inline constexpr int kVisibilityTests = 500;
inline constexpr std::int64_t kVisibilityPollMs = 10;

// Puts `window` into the top-most band (`on`) or takes it out.
void SetTopMost(WindowSystem& windows, WindowHandle window, bool on);

// Waits `count` ms on the monotonic clock while this program's events keep
// flowing; a count of 0 or less returns at once without processing events.
void WaitMilliseconds(WindowSystem& windows, std::int64_t count);

// Waits until the program owning `window` is idle for input, at most 10 s;
// whatever the outcome, the link goes on.
void WaitForTargetIdle(WindowSystem& windows, WindowHandle window);

// Tests the window's visibility up to 500 times, 10 ms and one more pass of
// events between tests; false when it never became visible.
bool WaitUntilVisible(WindowSystem& windows, WindowHandle window);

// Sleeps until `pause` ms (none for 0) have passed since `since` on the
// monotonic clock, to the microsecond. The pauses of the search-screen
// sequence count from the moment Tavrino has taken the input before them (a
// character handled, a press handed over), so that no pause comes out short as
// Tavrino sees it, while the rest of the step (the release's round trip, the
// next lookup) and the rounding of sleeps to whole milliseconds are not added
// on top of every pause.
void PauseSince(WindowSystem& windows, std::int64_t since, std::uint32_t pause);

// Why a press at this point must not be made now; nullopt when it may.
using PressCheck = std::function<std::optional<LinkFailure>(Point at)>;

// Moves the pointer to `at`; halts there when `stopStep` names `step`. Else
// asks `check` (when given) whether the press may be made, and if so presses
// and releases the button that acts as the primary one and pauses `pause` ms
// counted from the release (none for 0). nullopt when it pressed; otherwise
// how the link ends here: halted at `step`, or failed before pressing it.
std::optional<LinkOutcome> ClickAt(WindowSystem& windows, Point at, LinkStep step, std::int32_t stopStep,
                                   std::uint32_t pause, const PressCheck& check = {});

}  // namespace tavrino
