#pragma once

// Whether a window's program is Tavrino: by the file of the program that owns
// it, when the settings name one, and by its integrity level always. Texts
// are 8-bit in the system's code page (Shift-JIS on the Japanese Windows this
// program serves, where a trail byte may be a "\" or a letter).

#include <optional>
#include <string>
#include <string_view>

#include "driver/window_system.h"

namespace tavrino {

// Medium, the level of a user's ordinary programs. Below it run the
// sandboxes (low integrity, AppContainer) that a web page's code may
// control: such a window is never taken for Tavrino.
inline constexpr IntegrityLevel kMediumIntegrity = 0x2000;

// The file name of a path: what follows its last "\", "/" or ":" (a trail
// byte that reads as "\" ends nothing); the text itself when it has none.
std::string ProgramFileName(std::string_view path);

// True when `setting` (a file name, or a path whose file name counts) names
// the program file `fileName`, letter case aside. Empty texts name nothing.
bool SameProgramFile(std::string_view setting, std::string_view fileName);

// True when a process at this level is below medium; a level that cannot be
// read is not (the link then goes on as it always did).
inline bool BelowMediumIntegrity(std::optional<IntegrityLevel> level) {
  return level.has_value() && *level < kMediumIntegrity;
}

}  // namespace tavrino
