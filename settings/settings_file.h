#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "settings/link_settings.h"

namespace tavrino {

// Reads one text value of a profile (INI) file: "" for a missing file,
// section or key; at most 2047 bytes.
class ProfileReader {
 public:
  virtual ~ProfileReader() = default;
  virtual std::string ReadString(const std::string& section, const std::string& key) = 0;
};

// The settings file beside the program: the module path with its extension
// replaced by ".ini".
std::string SettingsFilePath(std::string_view modulePath);

// The strict integer conversion of the settings file; nullopt when the whole
// text is not a number.
std::optional<std::int32_t> ConvertInteger(std::string_view text);

// An integer key: the converted text, or `defaultValue`.
std::int32_t ReadInteger(ProfileReader& reader, const std::string& section, const std::string& key,
                         std::int32_t defaultValue);

// The 17 values, in the order the settings file is read.
LinkSettings LoadSettings(ProfileReader& reader);

// LoadSettings from a file, with the platform's reader (the Windows profile
// reader on Windows, the portable one elsewhere). Never fails: problems give
// the defaults.
LinkSettings LoadSettingsFile(const std::string& path);

}  // namespace tavrino
