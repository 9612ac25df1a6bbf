#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/link_settings.h"
#include "settings/profile_reader.h"

namespace tavrino {

// What the settings file said about one key, recorded while it is read.
enum class KeyState {
  Found,    // present, and used as written
  Missing,  // no such key: the default is used
  Invalid,  // present, but not a number: the default is used
};

struct SettingsKeyStatus {
  std::string Section;
  std::string Key;
  KeyState State = KeyState::Missing;
  // The value as read, 8-bit; "" when missing.
  std::string Text;
  // Integer keys only: the number used, read or default.
  std::optional<std::int32_t> Number;
  friend bool operator==(const SettingsKeyStatus&, const SettingsKeyStatus&) = default;
};

// Every key asked for, in the order asked.
struct SettingsReport {
  std::vector<SettingsKeyStatus> Keys;
};

// The [LOG] section: the opt-in diagnostic log.
struct LogSettings {
  // FILE as written, 8-bit, environment variables not yet expanded; "" means
  // no log.
  std::string File;
  // FULL_NUMBER=1: the number is written whole instead of masked.
  bool FullNumber = false;
  // EVENTLOG=0: no event in the Windows Application log; any other value, or
  // none, writes one for each launch that ends with a message or a fault.
  bool EventLog = true;
  friend bool operator==(const LogSettings&, const LogSettings&) = default;
};

// The [NUMBER] section: how what the telephony software passes becomes the
// number that is typed. Texts 8-bit, as read; every one empty by default, which
// types every telephone number as it arrives.
struct NumberSettings {
  // REMOVE: each character listed here is removed from the number.
  std::string Remove;
  // PREFIX_FROM, PREFIX_TO: a number that starts with PREFIX_FROM starts with
  // PREFIX_TO instead ("+81" and "0" for Japan's numbers in international form).
  std::string PrefixFrom;
  std::string PrefixTo;
  // WITHHELD as written: the comma-separated words that stand for a caller
  // who withheld the number; nullopt when the key is missing (the built-in
  // list is used), "" for no word at all.
  std::optional<std::string> Withheld = std::nullopt;
  // REPEAT_SEC: a launch for the number whose search a link opened less than
  // this many seconds ago does nothing; 0 or less: every launch links.
  std::int32_t RepeatSec = 0;
  friend bool operator==(const NumberSettings&, const NumberSettings&) = default;
};

// The [MESSAGES] section: what the error box offers.
struct MessageSettings {
  // RETRY=1: a failure the agent can mend offers 再試行 beside キャンセル.
  bool Retry = false;
  friend bool operator==(const MessageSettings&, const MessageSettings&) = default;
};

// The settings file beside the program: the module path with its extension
// replaced by ".ini". UTF-8 (or any text whose "\\", ":" and "." bytes are
// only ever those characters, which Shift-JIS is not: ソ ends in 0x5C).
std::string SettingsFilePath(std::string_view modulePath);

// The strict integer conversion of the settings file; nullopt when the whole
// text is not a number.
std::optional<std::int32_t> ConvertInteger(std::string_view text);

// The 17 values, in the order the settings file is read. With a report, each
// key's status is appended to it as the key is read; the values are the same
// either way.
LinkSettings LoadSettings(ProfileReader& reader, SettingsReport* report = nullptr);

// The [LOG] section, by the same rules: FILE is text, FULL_NUMBER an integer
// that means "whole" only when it is 1, EVENTLOG one that means "off" only
// when it is 0.
LogSettings LoadLogSettings(ProfileReader& reader, SettingsReport* report = nullptr);

// The [NUMBER] section: four texts and REPEAT_SEC.
NumberSettings LoadNumberSettings(ProfileReader& reader, SettingsReport* report = nullptr);

// The [MESSAGES] section: RETRY, an integer that means "offer" only when it is 1.
MessageSettings LoadMessageSettings(ProfileReader& reader, SettingsReport* report = nullptr);

// LoadSettings from a file at a UTF-8 path, with the platform's reader (the
// Windows profile reader on Windows, the portable one elsewhere). Never fails:
// problems give the defaults.
LinkSettings LoadSettingsFile(const std::string& path, SettingsReport* report = nullptr);
LogSettings LoadLogSettingsFile(const std::string& path, SettingsReport* report = nullptr);
NumberSettings LoadNumberSettingsFile(const std::string& path, SettingsReport* report = nullptr);
MessageSettings LoadMessageSettingsFile(const std::string& path, SettingsReport* report = nullptr);

// A path from the settings file made absolute: a relative one is taken from
// the settings file's folder, as for the settings file itself, rather than
// from whatever folder the telephony software started the program in. Paths
// that start at a drive ("C:\", even "C:x") or a root ("\\server", "\x")
// are left as they are.
std::string PathBesideSettings(std::string_view path, std::string_view settingsPath);

}  // namespace tavrino
