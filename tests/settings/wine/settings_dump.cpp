// Prints what the settings file gives, in a stable text form, so that the
// Windows build under Wine and the native build can be compared byte for
// byte: the 17 values of LoadSettingsFile and the [LOG] values, what each key
// was found to be (found, missing, invalid), then each raw section/key pair
// asked for, both as ReadString and as FindString gives it.
//
//   settings_dump <ini> [<section> <key>]...

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "settings/profile_file.h"
#include "settings/settings_file.h"

namespace {

// Printable ASCII as it is, every other byte (and \ and ") as \xHH.
std::string Escaped(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out + "\" (" + std::to_string(text.size()) + " bytes)";
}

void PrintPoint(const char* name, const tavrino::Point& p) { std::printf("%s=%d,%d\n", name, p.X, p.Y); }

const char* StateName(tavrino::KeyState state) {
  switch (state) {
    case tavrino::KeyState::Found: return "found";
    case tavrino::KeyState::Missing: return "missing";
    case tavrino::KeyState::Invalid: return "invalid";
  }
  return "?";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc % 2 != 0) {
    std::fprintf(stderr, "usage: settings_dump <ini> [<section> <key>]...\n");
    return 2;
  }
  const std::string path = argv[1];
  tavrino::SettingsReport report;
  tavrino::LinkSettings s = tavrino::LoadSettingsFile(path, &report);
  tavrino::LogSettings log = tavrino::LoadLogSettingsFile(path, &report);
  std::printf("AutoLink=%d\n", s.AutoLink ? 1 : 0);
  std::printf("WaitSec=%d\n", s.WaitSec);
  std::printf("MainCaption=%s\n", Escaped(s.MainCaption).c_str());
  std::printf("MainClass=%s\n", Escaped(s.MainClass).c_str());
  std::printf("MenuCaption=%s\n", Escaped(s.MenuCaption).c_str());
  std::printf("MenuClass=%s\n", Escaped(s.MenuClass).c_str());
  PrintPoint("MenuButtonPos", s.MenuButtonPos);
  std::printf("FindCaption=%s\n", Escaped(s.FindCaption).c_str());
  std::printf("FindClass=%s\n", Escaped(s.FindClass).c_str());
  PrintPoint("TelPos", s.TelPos);
  PrintPoint("ClearButtonPos", s.ClearButtonPos);
  PrintPoint("FindButtonPos", s.FindButtonPos);
  std::printf("StopStep=%d\n", s.StopStep);
  std::printf("LogFile=%s\n", Escaped(log.File).c_str());
  std::printf("LogFullNumber=%d\n", log.FullNumber ? 1 : 0);
  for (const tavrino::SettingsKeyStatus& key : report.Keys) {
    std::printf("status [%s] %s %s %s", key.Section.c_str(), key.Key.c_str(), StateName(key.State),
                Escaped(key.Text).c_str());
    if (key.Number) std::printf(" number=%d", *key.Number);
    std::printf("\n");
  }

  std::unique_ptr<tavrino::ProfileReader> reader = tavrino::OpenProfileFile(path);
  for (int i = 2; i + 1 < argc; i += 2) {
    std::printf("[%s] %s=%s\n", argv[i], argv[i + 1], Escaped(reader->ReadString(argv[i], argv[i + 1])).c_str());
    const std::optional<std::string> found = reader->FindString(argv[i], argv[i + 1]);
    std::printf("  found: %s\n", found ? Escaped(*found).c_str() : "(no key)");
  }
  return 0;
}
