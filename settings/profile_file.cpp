#include "settings/profile_file.h"

#ifdef _WIN32
#include "settings/windows_profile_reader.h"
#else
#include "settings/ini_text_reader.h"
#endif

namespace tavrino {

std::unique_ptr<ProfileReader> OpenProfileFile(const std::string& path) {
#ifdef _WIN32
  return std::make_unique<WindowsProfileReader>(path);
#else
  return std::make_unique<IniTextReader>(IniTextReader::FromFile(path));
#endif
}

}  // namespace tavrino
