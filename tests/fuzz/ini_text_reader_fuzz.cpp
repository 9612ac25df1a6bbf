// The portable profile reader on any file text: no crash, never more than
// 2047 bytes, never a broken double-byte character, and a key written into
// the text is found again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/ini_text_reader.h"
#include "settings/settings_file.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool IsTrailByte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

// Within the cut, with no zero byte, and every lead byte has its trail byte.
void CheckValue(const std::string& value) {
  Check(value.size() <= 2047);
  Check(value.find('\0') == std::string::npos);
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (IsLeadByte(static_cast<unsigned char>(value[i]))) {
      Check(i + 1 < value.size() && IsTrailByte(static_cast<unsigned char>(value[i + 1])));
      ++i;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // The first line names the section and key asked for; the rest is the file.
  const std::size_t newline = input.find('\n');
  const std::string_view query = input.substr(0, newline == std::string_view::npos ? input.size() : newline);
  const std::string_view text = newline == std::string_view::npos ? std::string_view{} : input.substr(newline + 1);
  const std::size_t equals = query.find('=');
  const std::string section(query.substr(0, equals == std::string_view::npos ? 0 : equals));
  const std::string key(query.substr(equals == std::string_view::npos ? 0 : equals + 1));

  tavrino::IniTextReader reader(text);
  CheckValue(reader.ReadString(section, key));
  CheckValue(reader.ReadString("COMMON", "MAIN_CAPTION"));
  tavrino::LoadSettings(reader);

  // A plain key placed first in a section of its own is read back exactly,
  // whatever the rest of the file holds.
  const std::string value(text.substr(0, std::min<std::size_t>(text.size(), 40)));
  bool plain = !value.empty();
  for (unsigned char c : value) plain = plain && c > 0x20 && c < 0x7F && c != '"' && c != '\'';
  if (plain) {
    tavrino::IniTextReader placed("[FUZZ_SECTION]\nFUZZ_KEY=" + value + "\n" + std::string(text));
    Check(placed.ReadString("fuzz_section", "fuzz_key") == value);
  }
  return 0;
}
