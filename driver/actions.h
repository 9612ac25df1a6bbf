#pragma once

// What the link does to Tavrino, and the waits between: the routines both
// halves of GetCurrentWindow use.

#include <cstdint>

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

// Sleeps until `pause` ms (none for 0) have passed since `stepStart` on the
// monotonic clock. The pauses of the search-screen sequence count from the
// moment Tavrino is handed the input before them (a character sent, a press
// injected), so the time the step itself takes (Tavrino handling a character,
// the round trips of an injected release) is not added on top: a ten-digit
// number would otherwise take some 30 ms longer than its pauses. Every pause
// still lasts at least as long as asked.
void PauseSince(WindowSystem& windows, std::int64_t stepStart, std::uint32_t pause);

enum class ClickResult { Clicked, Halted };

// Moves the pointer to `at`; halts there when `stopStep` is `haltStep`,
// otherwise presses and releases the button that acts as the primary one and
// pauses `pause` ms counted from the press (none for 0).
ClickResult ClickAt(WindowSystem& windows, Point at, std::int32_t haltStep, std::int32_t stopStep,
                    std::uint32_t pause);

}  // namespace tavrino
