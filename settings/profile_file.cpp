/*
 * Chooses at compile time how settings are read, through Windows or through the portable reader,
 * so that callers depend on ProfileReader alone.
 */
#include "settings/profile_file.h"

#ifdef _WIN32
#include "settings/windows_profile_reader.h"
#else
#include <fstream>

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

std::string ReadProfileFileStart(const std::string& path, std::size_t bytes) {
#ifdef _WIN32
  return ReadFileStart(path, bytes);
#else
  std::ifstream file(path, std::ios::binary);
  std::string start(bytes, '\0');
  file.read(start.data(), static_cast<std::streamsize>(bytes));
  // Drops the zero padding after a short read: a 10-byte file asked for 64 gives 10 bytes, and one
  // that cannot be opened gives none.
  start.resize(static_cast<std::size_t>(file.gcount()));
  return start;
#endif
}

}  // namespace tavrino
