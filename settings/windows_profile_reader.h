#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "settings/profile_reader.h"

namespace tavrino {

// The settings file through Windows' own profile reader
// (GetPrivateProfileStringA; GetPrivateProfileStringW with the values turned
// into the system's code page when the path cannot be written in that code
// page). Windows only.
class WindowsProfileReader final : public ProfileReader {
 public:
  // `utf8Path` should be a full path: Windows looks for a bare name in its own folder.
  explicit WindowsProfileReader(const std::string& utf8Path);

  // "" for a missing file, section or key; at most 2047 bytes.
  std::string ReadString(const std::string& section, const std::string& key) override;
  // nullopt for a missing file, section or key.
  std::optional<std::string> FindString(const std::string& section, const std::string& key) override;

 private:
  std::optional<std::string> Read(const std::string& section, const std::string& key);

  std::wstring m_widePath;
  // The same path in the system's code page, when it can be written there.
  std::optional<std::string> m_ansiPath;
};

// The first `bytes` bytes of the file at `utf8Path`; "" when it cannot be
// read. Windows only.
std::string ReadFileStart(const std::string& utf8Path, std::size_t bytes);

}  // namespace tavrino
