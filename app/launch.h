#pragma once

// What a launch is, gathered once before any window exists: the command line
// and its number, the settings and the log's settings, and when it started.
// Handed to what needs it; no window message goes looking for any of it.

#include <cstdint>
#include <string>

#include "driver/clock.h"
#include "log/diagnostic_log.h"
#include "settings/link_settings.h"
#include "settings/settings_file.h"

namespace tavrino {

struct Launch {
  // As received (GetCommandLineA), 8-bit.
  std::string CommandLine;
  // Launch argument 1 as it arrived, 8-bit; "" when there is none.
  std::string Argument;
  // The number made of it by the [NUMBER] rules, the one shown and typed,
  // 8-bit; "" when there is no argument or it was refused.
  std::string TelNo;
  // Argument 1 is no telephone number (a path, "Anonymous"): refused before
  // the prompt, the turn or Tavrino.
  bool NumberRefused = false;
  // Argument 1 is a withheld caller's word ("Anonymous", "非通知"): the launch
  // ends at once, without a box and without touching anything.
  bool Withheld = false;
  // The settings file beside the program, UTF-8; "" when the program's own
  // path could not be read, and the settings are then the defaults.
  std::string SettingsPath;
  LinkSettings Settings;
  LogSettings Log;
  NumberSettings Number;
  MessageSettings Messages;
  // Every key read, for the log.
  SettingsReport Keys;
  // The settings file looks saved as UTF-8 (told only when there is a log).
  bool SettingsLookUtf8 = false;
  LocalTime StartTime;
  // On the launch's clock, for the time the launch took.
  std::int64_t StartMicroseconds = 0;
};

// Reads this process's command line, its settings file and the time. Windows
// only; never fails: what cannot be read is left at its default.
Launch GatherLaunch(Clock& clock);

}  // namespace tavrino
