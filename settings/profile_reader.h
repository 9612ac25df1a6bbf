#pragma once

// What the settings file's readers have in common, so that the settings'
// rules (settings_file.h) and each reader (ini_text_reader.h,
// windows_profile_reader.h) depend on this and not on each other.

#include <optional>
#include <string>

namespace tavrino {

// Reads one text value of a profile (INI) file: "" for a missing file,
// section or key; at most 2047 bytes.
class ProfileReader {
 public:
  virtual ~ProfileReader() = default;
  virtual std::string ReadString(const std::string& section, const std::string& key) = 0;
  // The same value, or nullopt when the file has no such key line with a "="
  // (the cases where ReadString gives its default): what the diagnostic log
  // tells apart from a key written with an empty value.
  virtual std::optional<std::string> FindString(const std::string& section, const std::string& key) = 0;
};

}  // namespace tavrino
