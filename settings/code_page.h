#pragma once

// Text between one of the system's code pages and UTF-16, as
// MultiByteToWideChar and WideCharToMultiByte make it. Windows only: the
// settings' Windows reader and the Win32 toolkit's conversions (win32/text.h)
// both go through these.

#include <string>
#include <string_view>

namespace tavrino {

std::wstring CodePageToWide(unsigned codePage, std::string_view text);
std::string WideToCodePage(unsigned codePage, std::wstring_view wide);

}  // namespace tavrino
