#pragma once

// UTF-16 to UTF-8, for the demo's log and probe.exe's JSON: the two
// yardsticks the end-to-end tests read, which share nothing with the product.

#include <windows.h>

#include <string>

namespace tavrino::demo {

inline std::string ToUtf8(const std::wstring& text)
{
    if (text.empty()) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

}  // namespace tavrino::demo
