#pragma once

// Which failures the agent can mend while the caller waits, so that the error
// box may offer 再試行 ([MESSAGES] RETRY=1): Tavrino not started, the main
// menu not open or the search screen not reachable from it, the menu count,
// another window over a point, the agent's own input, a telephone field that
// did not take the number, Tavrino not answering, and the links before this
// one taking too long. The others stay as they are: a setting, an elevated
// Tavrino, a locked screen or a number that cannot be typed is not mended by
// trying again in a moment.

#include "driver/link_outcome.h"

namespace tavrino {

bool OffersRetry(LinkFailure failure);
// False unless the outcome is a failure that offers it.
bool OffersRetry(const LinkOutcome& outcome);

}  // namespace tavrino
