#pragma once

// Text between the encodings the programs meet: UTF-8 in our sources and
// reports, UTF-16 for the W functions, and the system's 8-bit code page (932 on
// a Japanese system) for Tavrino's classes and captions, the settings texts and
// the number.

#include <string>
#include <string_view>

namespace tavrino {

std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide);
std::string AnsiToUtf8(std::string_view ansi);
std::string WideToAnsi(std::wstring_view wide);

}  // namespace tavrino
