#include "settings/windows_profile_reader.h"

#include <windows.h>

#include <cstring>
#include <utility>

namespace tavrino {

namespace {

// The default handed to the profile reader to learn whether a key is there:
// no value read from a file holds a line break, and the reader trims only
// trailing blanks off a default, so this comes back only for a missing key.
constexpr char kAbsent[] = "\n<absent>";

}  // namespace

WindowsProfileReader::WindowsProfileReader(std::string path) : m_path(std::move(path)) {}

std::string WindowsProfileReader::ReadString(const std::string& section, const std::string& key) {
  // When a double-byte character does not fit, the reader reports 2047 bytes
  // but leaves the last one unwritten: start from zeros and stop at the first.
  char buffer[2048] = {};
  DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer, sizeof buffer, m_path.c_str());
  if (length > sizeof buffer - 1) length = sizeof buffer - 1;
  return std::string(buffer, strnlen(buffer, length));
}

std::optional<std::string> WindowsProfileReader::FindString(const std::string& section, const std::string& key) {
  char buffer[2048] = {};
  DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), kAbsent, buffer, sizeof buffer, m_path.c_str());
  if (length > sizeof buffer - 1) length = sizeof buffer - 1;
  std::string value(buffer, strnlen(buffer, length));
  if (value == kAbsent) return std::nullopt;
  return value;
}

}  // namespace tavrino
