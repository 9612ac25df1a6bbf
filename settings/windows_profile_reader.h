#pragma once

#include <optional>
#include <string>

#include "settings/profile_reader.h"

namespace tavrino {

// The settings file through Windows' own profile reader
// (GetPrivateProfileStringA). Windows only.
class WindowsProfileReader final : public ProfileReader {
 public:
  // `path` should be a full path: Windows looks for a bare name in its own folder.
  explicit WindowsProfileReader(std::string path);

  // "" for a missing file, section or key; at most 2047 bytes.
  std::string ReadString(const std::string& section, const std::string& key) override;
  // nullopt for a missing file, section or key.
  std::optional<std::string> FindString(const std::string& section, const std::string& key) override;

 private:
  std::string m_path;
};

}  // namespace tavrino
