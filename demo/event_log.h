#pragma once

// The demo's log (one line per event, demo/README.md) and what feeds it from
// outside the window procedures: the desktop-wide mouse hook, or the presses
// as the window thread takes them from its queue.

#include <windows.h>

#include <string>

namespace tavrino::demo {

std::string Value(const std::string& utf8);
std::string Value(const std::wstring& text);
std::string Hex(unsigned long long value, int width = 0);
std::string HandleHex(HWND window);
void Log(const std::string& event);
// The window's name in the log: ours by name, anyone else's by class.
std::string NameOf(HWND window);

LRESULT CALLBACK MouseHook(int code, WPARAM wParam, LPARAM lParam);
void LogReceivedPress(const MSG& msg);

}  // namespace tavrino::demo
