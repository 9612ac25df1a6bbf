#pragma once

#include <functional>
#include <string>

#include "inspector/inspection.h"
#include "settings/link_settings.h"
#include "settings/settings_file.h"

namespace tavrino {

// What became of TavrinoLink.exe beside the inspector.
enum class LinkExeState {
  Found,      // LinkExeVersion holds its version
  Missing,    // no such file
  NoVersion,  // there, but its version could not be read
};

struct ReportHeader {
  std::string Version;
  LinkExeState LinkExe = LinkExeState::Found;
  std::string LinkExeVersion;
  std::string SettingsPathUtf8;
  bool SettingsFileFound = true;
  // The settings file's [NUMBER] section, shown among the settings.
  NumberSettings Number;
};

// The lines that open every report and the pick mode: the two programs'
// versions and the settings file. UTF-8, lines ended by "\n".
std::string FormatHeader(const ReportHeader& header);

// The whole report in Japanese, UTF-8, lines ended by "\n". `toUtf8` turns an
// 8-bit text of the target or the settings into UTF-8.
std::string FormatReport(const ReportHeader& header, const LinkSettings& settings, const Inspection& inspection,
                         const ToUtf8Function& toUtf8);

// How a window appears in the report and the pick mode: its handle, class and
// caption, or for a control whose text is hidden its handle, class and the
// text's length ("テキスト 10 文字").
std::string WindowText(const WindowInfo& info, const ToUtf8Function& toUtf8);

}  // namespace tavrino
