#include "app/launch.h"

#include <windows.h>

#include <optional>
#include <string>

#include "app/command_line.h"
#include "driver/telephone_number.h"
#include "driver/withheld_number.h"
#include "settings/profile_file.h"
#include "settings/settings_encoding.h"
#include "win32/text.h"

namespace tavrino {
namespace {

// The longest path Windows has, in UTF-16 units with the terminator.
constexpr DWORD kLongestPath = 32768;

}  // namespace

Launch GatherLaunch(Clock& clock) {
  Launch launch;
  launch.StartMicroseconds = clock.MonotonicMicroseconds();
  SYSTEMTIME now{};
  GetLocalTime(&now);
  launch.StartTime = {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
  launch.CommandLine = GetCommandLineA();
  launch.Argument = LaunchArgument(launch.CommandLine, 1);

  // In UTF-16, so that a folder or a copy's name outside the code page, or
  // one whose Shift-JIS bytes hold a "\" (ソ is 0x83 0x5C), still finds its
  // settings file. A path longer than the buffer is no path at all, and the
  // settings are then the defaults, as for a missing file.
  std::wstring path(kLongestPath, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), kLongestPath);
  if (length > 0 && length < kLongestPath) {
    path.resize(length);
    launch.SettingsPath = SettingsFilePath(WideToUtf8(path));
    launch.Settings = LoadSettingsFile(launch.SettingsPath, &launch.Keys);
    launch.Log = LoadLogSettingsFile(launch.SettingsPath, &launch.Keys);
    launch.Number = LoadNumberSettingsFile(launch.SettingsPath, &launch.Keys);
    launch.Messages = LoadMessageSettingsFile(launch.SettingsPath, &launch.Keys);
    if (!launch.Log.File.empty()) {
      launch.SettingsLookUtf8 = SettingsLookLikeUtf8(ReadProfileFileStart(launch.SettingsPath, 3), launch.Keys);
    }
  }

  launch.Withheld = IsWithheldNumber(launch.Argument, launch.Number);
  if (launch.Withheld) return launch;

  const std::optional<std::string> telNo = ExtractTelNo(launch.Argument, launch.Number);
  launch.TelNo = telNo.value_or(std::string());
  launch.NumberRefused = !launch.Argument.empty() && !telNo;
  return launch;
}

}  // namespace tavrino
