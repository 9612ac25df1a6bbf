/*
 * Turns the text of a settings file into typed settings structs and, on request, records what was
 * found for each key. The functions that take a path open a reader of their own and pass it to the
 * matching loader, which wraps it in a KeyReader. That fetches a key, converts it, appends its
 * status to the report and returns the value to store. A missing or malformed integer falls back
 * to the default named at the call. Entries are only ever appended, so one report can be passed
 * through several loaders and collects them all.
 */
#include "settings/settings_file.h"

#include <cstddef>

#include "settings/profile_file.h"

namespace tavrino {

namespace {

constexpr char kCommon[] = "COMMON";
constexpr char kCheck[] = "CHECK";
constexpr char kTarget[] = "TARGET";
constexpr char kLog[] = "LOG";
constexpr char kNumber[] = "NUMBER";
constexpr char kMessages[] = "MESSAGES";
constexpr char kControls[] = "CONTROLS";
constexpr char kPacing[] = "PACING";

// Returns -1 for a character that is no hex digit; ConvertInteger relies on that to reject the
// text.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// An integer key's text as the settings file's reader converts it: the
// profile reader's "0x" prefix taken as "$".
std::optional<std::int32_t> ConvertKeyText(std::string text) {
  // "0x1F" becomes "$1F" and converts to 31. A bare "0x" is too short for the swap, and
  // ConvertInteger turns it down for want of digits.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.replace(0, 2, "$");
  return ConvertInteger(text);
}

// Reads each key once through FindString, so that the status a report gets
// and the value the program uses come from one reading and cannot disagree.
class KeyReader {
 public:
  KeyReader(ProfileReader& reader, SettingsReport* report) : m_reader(reader), m_report(report) {}

  // A missing key and an empty value both come back as "" here; only the report still tells them
  // apart.
  std::string Text(const char* section, const char* key) { return OptionalText(section, key).value_or(""); }

  // nullopt when the key is missing, so that an empty value can mean something.
  std::optional<std::string> OptionalText(const char* section, const char* key) {
    std::optional<std::string> found = m_reader.FindString(section, key);
    Record(section, key, found ? KeyState::Found : KeyState::Missing, found.value_or(std::string()), std::nullopt);
    return found;
  }

  // With a default of 30, the text "abc" is recorded as Invalid with number 30, and 30 is
  // returned. A key written with nothing after the "=" is Invalid too, not Missing.
  std::int32_t Integer(const char* section, const char* key, std::int32_t defaultValue) {
    const std::optional<std::string> found = m_reader.FindString(section, key);
    const std::optional<std::int32_t> number = found ? ConvertKeyText(*found) : std::nullopt;
    const KeyState state = !found ? KeyState::Missing : number ? KeyState::Found : KeyState::Invalid;
    const std::int32_t used = number.value_or(defaultValue);
    Record(section, key, state, found.value_or(std::string()), used);
    return used;
  }

  Point PointOf(const char* keyX, const char* keyY) {
    Point p;
    // Separate statements fix the order of the two reads, and so the order of their entries in the
    // report.
    p.X = Integer(kCommon, keyX, 0);
    p.Y = Integer(kCommon, keyY, 0);
    return p;
  }

 private:
  void Record(const char* section, const char* key, KeyState state, const std::string& text,
              std::optional<std::int32_t> number) {
    if (m_report) m_report->Keys.push_back({section, key, state, text, number});
  }

  // Borrowed, as is the report, which may be null: both must outlive this object.
  ProfileReader& m_reader;
  SettingsReport* m_report;
};

}  // namespace

std::string SettingsFilePath(std::string_view modulePath) {
  // Only "\" and ":" end a folder name here; a "." before them is part of a folder.
  std::size_t dot = modulePath.find_last_of(".\\:");
  // "C:\app\link.exe" has "." as its last mark and gives "C:\app\link.ini"; in "C:\app.d\link" the
  // last mark is the backslash, so ".ini" is appended to the whole path.
  if (dot == std::string_view::npos || modulePath[dot] != '.') return std::string(modulePath) + ".ini";
  return std::string(modulePath.substr(0, dot)) + ".ini";
}

// Takes leading spaces, one sign, one hex prefix and then digits up to the very end; a trailing
// space, as in "12 ", makes the whole text invalid.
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
  // Without this check a lone prefix such as "$" would skip the digit loop and pass as 0.
  if (i >= text.size()) return std::nullopt;

  if (hex) {
    std::uint32_t value = 0;
    for (; i < text.size(); ++i) {
      int digit = HexDigit(text[i]);
      // Above 0x0FFFFFFF the top four bits are in use and the next multiplication by 16 would lose
      // them. Leading zeros do not count towards this limit.
      if (digit < 0 || value > 0x0FFFFFFFu) return std::nullopt;
      value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    // The 32-bit pattern as it stands: $FFFFFFFF is -1, and a minus negates it.
    if (negative) value = 0u - value;
    // "-$10" is 0 - 16 = 0xFFFFFFF0 in unsigned arithmetic, which converts to -16.
    return static_cast<std::int32_t>(value);
  }

  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    // The bound is one above the largest positive value so that "-2147483648" gets through.
    // Testing after each digit also keeps a long run of digits from overflowing the 64-bit value.
    if (value > 2147483648LL) return std::nullopt;
  }
  if (negative) value = -value;
  // Turns away 2147483648 without a minus, which the loop had to let pass.
  if (value > 2147483647LL) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

LinkSettings LoadSettings(ProfileReader& reader, SettingsReport* report) {
  KeyReader keys(reader, report);
  LinkSettings s;
  // Any number but 1 switches this off, while a missing or unreadable value counts as 1 and leaves
  // it on.
  s.AutoLink = keys.Integer(kCommon, "AUTO_LINK", 1) == 1;
  s.WaitSec = keys.Integer(kCommon, "WAIT_SEC", 30);
  s.MainCaption = keys.Text(kCommon, "MAIN_CAPTION");
  s.MainClass = keys.Text(kCommon, "MAIN_CLASS");
  s.MenuCaption = keys.Text(kCommon, "MENU_CAPTION");
  s.MenuClass = keys.Text(kCommon, "MENU_CLASS");
  s.MenuButtonPos = keys.PointOf("MENU_BUTTON_POS_X", "MENU_BUTTON_POS_Y");
  s.FindCaption = keys.Text(kCommon, "FIND_CAPTION");
  s.FindClass = keys.Text(kCommon, "FIND_CLASS");
  s.TelPos = keys.PointOf("TEL_POS_X", "TEL_POS_Y");
  s.ClearButtonPos = keys.PointOf("CLEAR_BUTTON_POS_X", "CLEAR_BUTTON_POS_Y");
  s.FindButtonPos = keys.PointOf("FIND_BUTTON_POS_X", "FIND_BUTTON_POS_Y");
  s.StopStep = keys.Integer(kCheck, "STOP_STEP", 0);
  const std::int32_t verify = keys.Integer(kCheck, "VERIFY", 1);
  // Numbers other than 0 and 2, such as 5 or -1, act like the default 1.
  s.Verify = verify == 0 ? VerifyMode::Off : verify == 2 ? VerifyMode::Required : VerifyMode::TextBox;
  s.Process = keys.Text(kTarget, "PROCESS");
  s.Controls.MenuButtonClass = keys.Text(kControls, "MENU_BUTTON_CLASS");
  s.Controls.MenuButtonText = keys.Text(kControls, "MENU_BUTTON_TEXT");
  s.Controls.ClearButtonClass = keys.Text(kControls, "CLEAR_BUTTON_CLASS");
  s.Controls.ClearButtonText = keys.Text(kControls, "CLEAR_BUTTON_TEXT");
  s.Controls.TelClass = keys.Text(kControls, "TEL_CLASS");
  s.Controls.FindButtonClass = keys.Text(kControls, "FIND_BUTTON_CLASS");
  s.Controls.FindButtonText = keys.Text(kControls, "FIND_BUTTON_TEXT");
  // The default is 0 here, so only a value that converts to 1 switches it on.
  s.Adaptive = keys.Integer(kPacing, "ADAPTIVE", 0) == 1;
  return s;
}

LogSettings LoadLogSettings(ProfileReader& reader, SettingsReport* report) {
  KeyReader keys(reader, report);
  LogSettings s;
  s.File = keys.Text(kLog, "FILE");
  s.FullNumber = keys.Integer(kLog, "FULL_NUMBER", 0) == 1;
  // A word such as "off" is not a number, so the default 1 applies and the event log stays on.
  s.EventLog = keys.Integer(kLog, "EVENTLOG", 1) != 0;
  return s;
}

NumberSettings LoadNumberSettings(ProfileReader& reader, SettingsReport* report) {
  KeyReader keys(reader, report);
  NumberSettings s;
  s.Remove = keys.Text(kNumber, "REMOVE");
  s.PrefixFrom = keys.Text(kNumber, "PREFIX_FROM");
  s.PrefixTo = keys.Text(kNumber, "PREFIX_TO");
  // Text would fold a missing key into "", which means no word at all instead of the built-in
  // list.
  s.Withheld = keys.OptionalText(kNumber, "WITHHELD");
  s.RepeatSec = keys.Integer(kNumber, "REPEAT_SEC", 0);
  return s;
}

MessageSettings LoadMessageSettings(ProfileReader& reader, SettingsReport* report) {
  KeyReader keys(reader, report);
  MessageSettings s;
  s.Retry = keys.Integer(kMessages, "RETRY", 0) == 1;
  return s;
}

LinkSettings LoadSettingsFile(const std::string& path, SettingsReport* report) {
  // The reader is released on every way out, a throwing read included.
  std::unique_ptr<ProfileReader> reader = OpenProfileFile(path);
  return LoadSettings(*reader, report);
}

LogSettings LoadLogSettingsFile(const std::string& path, SettingsReport* report) {
  std::unique_ptr<ProfileReader> reader = OpenProfileFile(path);
  return LoadLogSettings(*reader, report);
}

NumberSettings LoadNumberSettingsFile(const std::string& path, SettingsReport* report) {
  std::unique_ptr<ProfileReader> reader = OpenProfileFile(path);
  return LoadNumberSettings(*reader, report);
}

MessageSettings LoadMessageSettingsFile(const std::string& path, SettingsReport* report) {
  std::unique_ptr<ProfileReader> reader = OpenProfileFile(path);
  return LoadMessageSettings(*reader, report);
}

std::string PathBesideSettings(std::string_view path, std::string_view settingsPath) {
  const bool fromRoot = !path.empty() && (path[0] == '\\' || path[0] == '/');
  const bool fromDrive = path.size() >= 2 && path[1] == ':';
  // An empty path stays empty; joined to the folder, it would name the folder itself.
  if (path.empty() || fromRoot || fromDrive) return std::string(path);
  const std::size_t slash = settingsPath.find_last_of("\\:");
  // The separator stays with the folder: "log.txt" beside "C:\app\link.ini" gives
  // "C:\app\log.txt". When the settings path has no separator the folder is empty and the path
  // comes back unchanged.
  const std::string_view folder = slash == std::string_view::npos ? std::string_view{}
                                                                  : settingsPath.substr(0, slash + 1);
  return std::string(folder) + std::string(path);
}

}  // namespace tavrino
