#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "settings/profile_reader.h"

namespace tavrino {

// The platform's reader for the profile file at `utf8Path` (UTF-8, so that a
// folder name outside the system's code page is still found): Windows' own profile
// reader on Windows, IniTextReader elsewhere. Never fails; a missing file
// reads as empty.
std::unique_ptr<ProfileReader> OpenProfileFile(const std::string& utf8Path);

// The first `bytes` bytes of the file at `utf8Path`; "" when it cannot be read.
std::string ReadProfileFileStart(const std::string& utf8Path, std::size_t bytes);

}  // namespace tavrino
