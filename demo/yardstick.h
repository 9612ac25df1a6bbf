#pragma once

// What the demo and probe.exe both need: the two yardsticks the end-to-end
// tests read, which share nothing with the product.

#include <windows.h>

#include <string>

namespace tavrino::demo {

// UTF-16 to UTF-8, for the demo's log and probe.exe's JSON.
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

// Microseconds of QueryPerformanceCounter: under Wine the monotonic clock
// shared by every process, so the demo's log and probe.exe's stamps compare.
inline long long NowMicroseconds()
{
    LARGE_INTEGER counter;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    const long long seconds = counter.QuadPart / frequency.QuadPart;
    const long long rest = counter.QuadPart % frequency.QuadPart;
    return seconds * 1000000 + rest * 1000000 / frequency.QuadPart;
}

}  // namespace tavrino::demo
