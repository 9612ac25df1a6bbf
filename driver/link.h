#pragma once

#include <cstdint>
#include <string>

#include "driver/link_checks.h"
#include "driver/link_outcome.h"
#include "driver/link_trace.h"
#include "driver/window_system.h"
#include "settings/link_settings.h"

namespace tavrino {

// The pause after the menu button's press: the time Tavrino is given to react
// to a press. A prompt that came forward at the end of another launch's link
// looks again after as long, so that the record Tavrino opens late does not
// end up over it.
inline constexpr std::uint32_t kAfterMenuPressMs = 500;

// The link (the routine the system's design calls GetCurrentWindow): finds
// and readies Tavrino's main window, then plays the clicks and keystrokes that
// open the customer's record for `telNo`. Returns how it ended; the main
// window is never left pinned, so the caller's message is shown over an
// unpinned Tavrino. Each lookup, frame, point and wait goes into `trace` as
// the link meets it (nothing when the trace is not recording). Before it
// touches anything it waits up to `answerWaitMs` for a Tavrino that does not
// answer: what is left of the turn's time, at most kAnswerWaitLimitMs.
LinkOutcome RunLink(WindowSystem& windows, const LinkSettings& settings, const std::string& telNo, LinkTrace& trace,
                    std::uint32_t answerWaitMs = kAnswerWaitLimitMs);

}  // namespace tavrino
