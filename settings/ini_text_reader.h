#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/profile_reader.h"

namespace tavrino {

// The profile reader used where Windows' own is not available. It reads the
// 8-bit text of an INI file the way GetPrivateProfileStringA reads it on a
// Japanese (code page 932) system:
// - lines end at LF or CR; tab, VT, FF, Ctrl-Z and space are blanks and are
//   trimmed around section names, keys and values;
// - "[name]" opens a section (up to the last "]"), anything else is a key
//   line, "key=value" or a bare "key" with an empty value; a ";" line is just
//   a key nobody asks for;
// - names match without regard to ASCII case; the first section and the
//   first key of a name win (a later section of the same name is never
//   searched);
// - a value is cut at a zero byte, loses one pair of matching " or ' around
//   it, and is cut to 2047 bytes without splitting a double-byte character;
// - Shift-JIS double-byte characters pass through unchanged; a lead byte
//   without a valid trail byte reads as "・" (0x81 0x45), as the system's
//   code-page conversion makes it, and swallows the byte after it.
class IniTextReader final : public ProfileReader {
 public:
  explicit IniTextReader(std::string_view text);

  // The file's bytes; a missing or unreadable file reads as empty text.
  static IniTextReader FromFile(const std::string& path);

  // "" for a missing section or key; at most 2047 bytes.
  std::string ReadString(const std::string& section, const std::string& key) override;
  // nullopt for a missing section or key, and for a key line without "=".
  std::optional<std::string> FindString(const std::string& section, const std::string& key) override;

 private:
  struct Key {
    std::string name;
    std::optional<std::string> value;
  };
  struct Section {
    std::string name;
    std::vector<Key> keys;
  };
  std::vector<Section> m_sections;
};

}  // namespace tavrino
