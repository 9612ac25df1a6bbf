#pragma once

#include <functional>
#include <string>

#include "inspector/inspection.h"
#include "settings/link_settings.h"

namespace tavrino {

struct ReportHeader {
  std::string Version;
  std::string SettingsPathUtf8;
  bool SettingsFileFound = true;
};

// The whole report in Japanese, UTF-8, lines ended by "\n". `toUtf8` turns an
// 8-bit text of the target or the settings into UTF-8.
std::string FormatReport(const ReportHeader& header, const LinkSettings& settings, const Inspection& inspection,
                         const ToUtf8Function& toUtf8);

}  // namespace tavrino
