#pragma once

// How a launch's wait for its turn in the session's line of links ends, and
// how long it may wait. Portable: the link window's decisions read it.

#include <cstdint>

namespace tavrino {

// One link at a time in the session: a link that waited this long from its
// request for the links before it gives up and names its number, so the agent
// can search by hand while the caller is still there.
inline constexpr std::uint32_t kTurnWaitLimitMs = 60000;

// Refused: the line of links cannot be joined (full, or its shared objects
// unusable); said at once, since waiting would not change it.
enum class TurnResult { Granted, GaveUp, TimedOut, Refused };

}  // namespace tavrino
