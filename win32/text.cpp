/*
 * Converts text between UTF-8, UTF-16 and the system's ANSI code page, using one shared helper for
 * each direction.
 */
#include "win32/text.h"

#include <windows.h>

#include "settings/code_page.h"

namespace tavrino {

std::wstring Utf8ToWide(std::string_view utf8) { return CodePageToWide(CP_UTF8, utf8); }
std::string WideToUtf8(std::wstring_view wide) { return WideToCodePage(CP_UTF8, wide); }
// Takes two steps through UTF-16, since the Windows conversion functions have no direct route
// between two code pages.
std::string AnsiToUtf8(std::string_view ansi) { return WideToUtf8(CodePageToWide(CP_ACP, ansi)); }
std::string WideToAnsi(std::wstring_view wide) { return WideToCodePage(CP_ACP, wide); }

}  // namespace tavrino
