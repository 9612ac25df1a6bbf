#pragma once

#include <string>

#include "settings/link_settings.h"
#include "driver/window_system.h"

namespace tavrino {

// The link: finds and readies Tavrino's main window, then plays the clicks and
// keystrokes that open the customer's record for `telNo`. Reports every
// failure itself through the window system's error box and returns nothing;
// the main window is never left pinned.
void GetCurrentWindow(WindowSystem& windows, const LinkSettings& settings, const std::string& telNo);

}  // namespace tavrino
