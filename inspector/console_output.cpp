#include "inspector/console_output.h"

#include <windows.h>

#include "inspector/console_placement.h"
#include "log/diagnostic_log.h"
#include "win32/text.h"

namespace tavrino {
namespace {

// Notepad before Windows 10 (1903) reads a file without a byte-order mark in
// the ANSI code page, and the Japanese report turns to garbage; with the mark
// every Notepad reads UTF-8. Not into a file that has text already (cmd's >>
// appends): a mark in the middle would show as a stray character.
bool NeedsByteOrderMark(HANDLE handle) {
  if (GetFileType(handle) != FILE_TYPE_DISK) return true;
  LARGE_INTEGER position{};
  return !SetFilePointerEx(handle, LARGE_INTEGER{}, &position, FILE_CURRENT) || position.QuadPart == 0;
}

}  // namespace

void WriteText(OutputStream stream, const std::string& utf8) {
  const HANDLE handle = GetStdHandle(stream == OutputStream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode)) {
    const std::wstring wide = Utf8ToWide(utf8);
    DWORD written = 0;
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  std::string bytes;
  bytes.reserve(utf8.size() + utf8.size() / 16 + 3);
  // The report's stream only: with 2>&1 both streams go to one file, and a
  // second mark would land in the middle of it.
  static bool markDecided = false;
  if (stream == OutputStream::Out && !markDecided) {
    markDecided = true;
    if (NeedsByteOrderMark(handle)) bytes += kUtf8ByteOrderMark;
  }
  for (const char c : utf8) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  DWORD written = 0;
  WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

bool ConsoleIsOurOwn() {
  DWORD processes[2];
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  return GetConsoleProcessList(processes, 2) == 1 && GetConsoleMode(input, &mode);
}

void WaitForEnter() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  FlushConsoleInputBuffer(input);
  wchar_t buffer[16];
  DWORD read = 0;
  ReadConsoleW(input, buffer, 16, &read, nullptr);
}

ConsoleOutOfTheWay::ConsoleOutOfTheWay(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  const HWND console = GetConsoleWindow();
  RECT frame{};
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!console || !IsWindowVisible(console) || IsIconic(console) || !GetWindowRect(console, &frame) ||
      !GetMonitorInfoW(MonitorFromWindow(console, MONITOR_DEFAULTTONEAREST), &monitor)) {
    return;
  }
  const WindowRect current{frame.left, frame.top, frame.right, frame.bottom};
  const RECT& w = monitor.rcWork;
  const auto place = PlaceOffFrame(current, {left, top, right, bottom}, {w.left, w.top, w.right, w.bottom});
  if (place == current) return;
  m_console = console;
  m_left = frame.left;
  m_top = frame.top;
  if (!place) {
    m_minimized = true;
    ShowWindow(console, SW_MINIMIZE);
    return;
  }
  SetWindowPos(console, nullptr, place->Left, place->Top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

ConsoleOutOfTheWay::~ConsoleOutOfTheWay() {
  const auto console = static_cast<HWND>(m_console);
  if (!console) return;
  if (m_minimized) {
    ShowWindow(console, SW_RESTORE);
  } else {
    SetWindowPos(console, nullptr, m_left, m_top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

}  // namespace tavrino
