#include "settings/settings_file.h"

#include <cstddef>

#include "settings/profile_file.h"

#ifdef _WIN32
#include "settings/windows_profile_reader.h"
#else
#include "settings/ini_text_reader.h"
#endif

namespace tavrino {

namespace {

constexpr char kCommon[] = "COMMON";
constexpr char kCheck[] = "CHECK";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string ReadText(ProfileReader& reader, const char* key) { return reader.ReadString(kCommon, key); }

Point ReadPoint(ProfileReader& reader, const char* keyX, const char* keyY) {
  Point p;
  p.X = ReadInteger(reader, kCommon, keyX, 0);
  p.Y = ReadInteger(reader, kCommon, keyY, 0);
  return p;
}

}  // namespace

std::string SettingsFilePath(std::string_view modulePath) {
  // Only "\" and ":" end a folder name here; a "." before them is part of a folder.
  std::size_t dot = modulePath.find_last_of(".\\:");
  if (dot == std::string_view::npos || modulePath[dot] != '.') return std::string(modulePath) + ".ini";
  return std::string(modulePath.substr(0, dot)) + ".ini";
}

std::optional<std::int32_t> ConvertInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i >= text.size()) return std::nullopt;

  bool hex = false;
  if (text[i] == '$' || text[i] == 'x' || text[i] == 'X') {
    hex = true;
    i += 1;
  } else if (text[i] == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (i >= text.size()) return std::nullopt;

  if (hex) {
    std::uint32_t value = 0;
    for (; i < text.size(); ++i) {
      int digit = HexDigit(text[i]);
      if (digit < 0 || value > 0x0FFFFFFFu) return std::nullopt;
      value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    // The 32-bit pattern as it stands: $FFFFFFFF is -1, and a minus negates it.
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
  }

  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    if (value > 2147483648LL) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > 2147483647LL) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::int32_t ReadInteger(ProfileReader& reader, const std::string& section, const std::string& key,
                         std::int32_t defaultValue) {
  std::string text = reader.ReadString(section, key);
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.replace(0, 2, "$");
  return ConvertInteger(text).value_or(defaultValue);
}

LinkSettings LoadSettings(ProfileReader& reader) {
  LinkSettings s;
  s.AutoLink = ReadInteger(reader, kCommon, "AUTO_LINK", 1) == 1;
  s.WaitSec = ReadInteger(reader, kCommon, "WAIT_SEC", 30);
  s.MainCaption = ReadText(reader, "MAIN_CAPTION");
  s.MainClass = ReadText(reader, "MAIN_CLASS");
  s.MenuCaption = ReadText(reader, "MENU_CAPTION");
  s.MenuClass = ReadText(reader, "MENU_CLASS");
  s.MenuButtonPos = ReadPoint(reader, "MENU_BUTTON_POS_X", "MENU_BUTTON_POS_Y");
  s.FindCaption = ReadText(reader, "FIND_CAPTION");
  s.FindClass = ReadText(reader, "FIND_CLASS");
  s.TelPos = ReadPoint(reader, "TEL_POS_X", "TEL_POS_Y");
  s.ClearButtonPos = ReadPoint(reader, "CLEAR_BUTTON_POS_X", "CLEAR_BUTTON_POS_Y");
  s.FindButtonPos = ReadPoint(reader, "FIND_BUTTON_POS_X", "FIND_BUTTON_POS_Y");
  s.StopStep = ReadInteger(reader, kCheck, "STOP_STEP", 0);
  return s;
}

std::unique_ptr<ProfileReader> OpenProfileFile(const std::string& path) {
#ifdef _WIN32
  return std::make_unique<WindowsProfileReader>(path);
#else
  return std::make_unique<IniTextReader>(IniTextReader::FromFile(path));
#endif
}

LinkSettings LoadSettingsFile(const std::string& path) {
  // The reader is released on every way out, a throwing read included.
  std::unique_ptr<ProfileReader> reader = OpenProfileFile(path);
  return LoadSettings(*reader);
}

}  // namespace tavrino
