#pragma once

#include <memory>
#include <string>

#include "settings/profile_reader.h"

namespace tavrino {

// The platform's reader for the profile file at `utf8Path` (UTF-8, so that a
// folder name outside the system's code page is still found): Windows' own profile
// reader on Windows, IniTextReader elsewhere. Never fails; a missing file
// reads as empty.
std::unique_ptr<ProfileReader> OpenProfileFile(const std::string& utf8Path);

}  // namespace tavrino
