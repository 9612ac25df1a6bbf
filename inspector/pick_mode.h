#pragma once

#include "driver/window_system.h"
#include "settings/link_settings.h"

namespace tavrino {

// The pick mode: takes the pick and finish keys from the whole desktop, prints
// a block for the pointer's position at each press of the pick key, and
// returns at the finish key. 0 then; kExitKeysTaken when another program holds
// one of the keys.
int RunPickMode(Uses<WindowTree, WindowState, ProcessFacts, InputState> windows, const LinkSettings& settings);

}  // namespace tavrino
