#pragma once

// The lines of the settings file the pick mode prints for an administrator to
// paste, each as the reader reads it back. UTF-8, lines ended by "\n".

#include <string>

#include "driver/link_outcome.h"
#include "driver/link_step.h"
#include "driver/window_system.h"
#include "settings/link_settings.h"

namespace tavrino {

// "KEY=value" for an 8-bit value, in quotes when the profile reader would
// otherwise change it (blanks at either end are dropped, one pair of matching
// quotes is taken off).
std::string SettingsLine(const std::string& key, const std::string& ansiValue, const ToUtf8Function& toUtf8);

// "KEY_X=..." and "KEY_Y=...", each ended by "\n".
std::string PositionLines(const char* key, Point p);

// The [COMMON] section that holds `settings`, in the order of the sample
// file.
std::string CommonSection(const LinkSettings& settings, const ToUtf8Function& toUtf8);

// The [CONTROLS] lines of one point (its class, and a button's text), each
// ended by "\n".
std::string ControlLines(LinkStep step, const ControlSettings& controls, const ToUtf8Function& toUtf8);

// The [CONTROLS] section that holds `controls`, in the order of the sample file.
std::string ControlsSection(const ControlSettings& controls, const ToUtf8Function& toUtf8);

}  // namespace tavrino
