#include "driver/program_file.h"

#include "driver/telephone_number.h"

namespace tavrino {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string ProgramFileName(std::string_view path) {
  std::size_t start = 0;
  for (std::size_t pos = 0; pos < path.size();) {
    const std::size_t bytes = CharacterBytes(path, pos);
    if (bytes == 1 && (path[pos] == '\\' || path[pos] == '/' || path[pos] == ':')) start = pos + 1;
    pos += bytes;
  }
  return std::string(path.substr(start));
}

// Only ASCII letters fold: a double-byte character is compared byte for byte,
// its trail byte included, which a letter's folding would turn into another
// character.
bool SameProgramFile(std::string_view setting, std::string_view fileName) {
  const std::string wanted = ProgramFileName(setting);
  const std::string actual = ProgramFileName(fileName);
  if (wanted.empty() || wanted.size() != actual.size()) return false;
  for (std::size_t pos = 0; pos < wanted.size();) {
    const std::size_t bytes = CharacterBytes(wanted, pos);
    if (CharacterBytes(actual, pos) != bytes) return false;
    if (bytes == 1) {
      if (Lower(wanted[pos]) != Lower(actual[pos])) return false;
    } else if (wanted.compare(pos, 2, actual, pos, 2) != 0) {
      return false;
    }
    pos += bytes;
  }
  return true;
}

}  // namespace tavrino
