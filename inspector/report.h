#pragma once

#include <functional>
#include <string>

#include "inspector/inspection.h"
#include "settings/link_settings.h"

namespace tavrino {

// Turns an 8-bit text of the target or the settings (the system's code page)
// into UTF-8 for the report.
using ToUtf8Function = std::function<std::string(const std::string&)>;

struct ReportHeader {
  std::string Version;
  std::string SettingsPathUtf8;
  bool SettingsFileFound = true;
};

// The message TavrinoLink shows for this failure, from the driver's own texts;
// empty for LinkFailure::None.
const char* MessageOf(LinkFailure failure);

// The whole report in Japanese, UTF-8, lines ended by "\n".
std::string FormatReport(const ReportHeader& header, const LinkSettings& settings, const Inspection& inspection,
                         const ToUtf8Function& toUtf8);

}  // namespace tavrino
