#include "app/launch.h"

#include <windows.h>

#include <string_view>

#include "log/command_line.h"

namespace tavrino {

Launch GatherLaunch(Clock& clock) {
  Launch launch;
  launch.StartMicroseconds = clock.MonotonicMicroseconds();
  SYSTEMTIME now{};
  GetLocalTime(&now);
  launch.StartTime = {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
  launch.CommandLine = GetCommandLineA();
  launch.TelNo = LaunchArgument(launch.CommandLine, 1);

  // Room for 260 characters and the terminator. A longer path comes back cut
  // (the length fills the buffer): that is no path at all, and the settings
  // are the defaults, as for a missing file.
  char path[MAX_PATH + 1] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH + 1);
  if (length == 0 || length > MAX_PATH) return launch;
  launch.SettingsPath = SettingsFilePath(std::string_view(path, length));
  launch.Settings = LoadSettingsFile(launch.SettingsPath, &launch.Keys);
  launch.Log = LoadLogSettingsFile(launch.SettingsPath, &launch.Keys);
  return launch;
}

}  // namespace tavrino
