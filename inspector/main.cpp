// TavrinoLinkCheck.exe: shows an administrator what TavrinoLink would find
// and where it would click, without sending any input to Tavrino.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "inspector/console_output.h"
#include "inspector/exe_version.h"
#include "inspector/exit_codes.h"
#include "inspector/inspection.h"
#include "inspector/options.h"
#include "inspector/overlay.h"
#include "inspector/pick_mode.h"
#include "inspector/report.h"
#include "log/diagnostic_log.h"
#include "log/last_blocks.h"
#include "settings/profile_file.h"
#include "settings/settings_encoding.h"
#include "settings/settings_file.h"
#include "tavrino_version.h"
#include "win32/log_file.h"
#include "win32/system_dlls.h"
#include "win32/text.h"
#include "win32/win32_window_system.h"

namespace tavrino {
namespace {

// This program's own path in UTF-16; empty when it cannot be read whole: a
// bare name would find files in the current folder.
std::wstring ModulePath() {
  std::wstring path(32768, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(length < path.size() ? length : 0);
  return path;
}

std::wstring ModuleFolder() {
  const std::wstring path = ModulePath();
  const auto slash = path.find_last_of(L"\\:");
  return slash == std::wstring::npos ? std::wstring{} : path.substr(0, slash + 1);
}

// TavrinoLink.ini beside this program, UTF-8: the settings file TavrinoLink
// itself reads when both exes sit in one folder, found by the same rule.
std::string DefaultSettingsPath() { return SettingsFilePath(WideToUtf8(ModuleFolder()) + "TavrinoLink.exe"); }

// TavrinoLink.exe beside this program, in UTF-16: a folder name outside the
// code page must not hide it.
std::wstring LinkExePath() {
  const std::wstring folder = ModuleFolder();
  return folder.empty() ? std::wstring{} : folder + L"TavrinoLink.exe";
}

// A path from the command line, made absolute, UTF-8: the profile reader
// looks for a bare name in the Windows folder, not in the current one.
std::string GivenSettingsPath(const std::string& utf8) {
  const std::wstring wide = Utf8ToWide(utf8);
  wchar_t full[4096] = {};
  const DWORD length = GetFullPathNameW(wide.c_str(), 4096, full, nullptr);
  return WideToUtf8(length > 0 && length < 4096 ? std::wstring(full, length) : wide);
}

bool FileExists(const std::string& utf8Path) {
  const DWORD attributes = GetFileAttributesW(Utf8ToWide(utf8Path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<OverlayMarker> MarkersOf(const Inspection& inspection) {
  std::vector<OverlayMarker> markers;
  for (const auto& point : inspection.Points) {
    markers.push_back(
        {Utf8ToWide(NumberedStepName(point.Step)), point.Screen.X, point.Screen.Y, point.Verdict == PointVerdict::Hit});
  }
  return markers;
}

// The report once, then the markers for their time; the exit code is the report's verdict.
int RunReport(WindowQueries windows, const InspectorOptions& options, const ReportHeader& header,
              const LinkSettings& settings, bool settingsLookUtf8) {
  Inspection inspection = Inspect(windows, settings);
  inspection.SettingsLookUtf8 = settingsLookUtf8;
  const ToUtf8Function toUtf8 = [](const std::string& ansi) { return AnsiToUtf8(ansi); };
  WriteText(OutputStream::Out, FormatReport(header, settings, inspection, toUtf8));

  if (options.Overlay && !inspection.Points.empty()) {
    WriteText(OutputStream::Out,
              "\nクリック位置の印を " + std::to_string(options.OverlaySeconds) + " 秒間表示します。\n");
    // The console opened over Tavrino by a double-click would take the marks.
    std::optional<ConsoleOutOfTheWay> console;
    if (inspection.Main && inspection.Main->Rect) {
      const WindowRect& frame = *inspection.Main->Rect;
      console.emplace(frame.Left, frame.Top, frame.Right, frame.Bottom);
    }
    ShowMarkers(MarkersOf(inspection), options.OverlaySeconds);
  }
  return ExitCodeOf(inspection);
}

// The last blocks of the diagnostic log the settings file names, the older
// file's too when the current one holds fewer. 1 when there is no log.
int ShowLogBlocks(const std::string& settingsPath, int count) {
  const LogSettings log = LoadLogSettingsFile(settingsPath);
  if (log.File.empty()) {
    WriteText(OutputStream::Error,
              "設定ファイル " + settingsPath + " の [LOG] に FILE がないため、診断ログはありません。\n");
    return kExitNoLog;
  }
  const std::string path = LogFilePath(log.File, settingsPath);
  const std::optional<std::string> current = ReadLogFile(path);
  if (!current) {
    WriteText(OutputStream::Error, "診断ログ " + path + " を開けません。\n");
    return kExitNoLog;
  }
  const auto blocks = static_cast<std::size_t>(count);
  const std::string older = LastLogBlocks(ReadLogFile(path + kOlderLogSuffix).value_or(""), blocks);
  std::string text = LastLogBlocks(older + LastLogBlocks(*current, blocks), blocks);
  // The file's CRLF: the console output adds its own CR to each LF.
  std::erase(text, '\r');
  WriteText(OutputStream::Out, "診断ログ: " + path + "\n\n" + text);
  return kExitOk;
}

int Run(const std::vector<std::string>& args) {
  const auto options = ParseOptions(args);
  if (!options) {
    WriteText(OutputStream::Error, "コマンドラインが正しくありません。\n\n" + UsageText());
    return kExitUsage;
  }
  if (options->Help) {
    WriteText(OutputStream::Out, UsageText());
    return kExitOk;
  }

  const std::string settingsPath = options->SettingsPath.empty() ? DefaultSettingsPath()
                                                                 : GivenSettingsPath(options->SettingsPath);
  SettingsReport keys;
  const LinkSettings settings = LoadSettingsFile(settingsPath, &keys);
  const bool settingsLookUtf8 = SettingsLookLikeUtf8(ReadProfileFileStart(settingsPath, 3), keys);

  ReportHeader header;
  header.Version = TAVRINO_VERSION_TEXT;
  const ExeVersion linkExe = ReadExeVersion(LinkExePath());
  header.LinkExe = linkExe.State;
  header.LinkExeVersion = linkExe.Text;
  header.SettingsPathUtf8 = settingsPath;
  header.Number = LoadNumberSettingsFile(settingsPath);
  header.SettingsFileFound = FileExists(settingsPath);

  // Read-only queries only: this program has no way to send input.
  Win32WindowQueries windows;
  int code = 0;
  if (options->Mode == InspectorMode::Pick) {
    WriteText(OutputStream::Out, FormatHeader(header) + "\n");
    code = RunPickMode(windows, settings);
  } else if (options->Mode == InspectorMode::Log) {
    WriteText(OutputStream::Out, FormatHeader(header) + "\n");
    code = ShowLogBlocks(settingsPath, options->LogBlocks);
  } else {
    code = RunReport(windows, *options, header, settings, settingsLookUtf8);
  }
  if (!options->NoWait && ConsoleIsOurOwn()) {
    WriteText(OutputStream::Out, "\nEnter キーを押すと終了します。\n");
    WaitForEnter();
  }
  return code;
}

}  // namespace
}  // namespace tavrino

int wmain(int argc, wchar_t** argv) {
  // Typically run by an administrator, from a folder users may write to.
  tavrino::RestrictDllSearchToSystemFolder();
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(tavrino::WideToUtf8(argv[i]));
  return tavrino::Run(args);
}
