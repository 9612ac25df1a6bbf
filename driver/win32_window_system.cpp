/*
 * Carries the driver's calls to the real desktop: handles and enums are turned into their Win32
 * forms, a system call is made, and its answer comes back as a bool, an optional or a plain value.
 * Two pieces of state outlast a call: the counter frequency, read at construction and used by the
 * clock, and the note that a quit message was met during an event pass. The timer holder at the
 * end stands apart from them and pairs its raise with its lowering by lifetime.
 */
#include "driver/win32_window_system.h"

#include <windows.h>
#include <mmsystem.h>

#include <exception>

#include "driver/win32_handles.h"

namespace tavrino {

namespace {

// Only the type changes, nothing is owned. kNoWindow becomes a null HWND, which the find and
// enumeration calls take as the desktop.
HWND ToHwnd(WindowHandle window) { return reinterpret_cast<HWND>(window); }
WindowHandle ToHandle(HWND window) { return reinterpret_cast<WindowHandle>(window); }

// Lives on the stack of EnumerateDescendants, which is enough because EnumChildWindows makes all
// its callbacks before it returns.
struct EnumerationContext {
  EnumerateCallback callback;
  std::intptr_t extra;
  std::exception_ptr failure;
};

// No exception may cross the system's enumeration: it is carried over it and
// thrown again once EnumChildWindows has returned.
BOOL CALLBACK EnumerateThunk(HWND window, LPARAM context) {
  auto& enumeration = *reinterpret_cast<EnumerationContext*>(context);
  try {
    return enumeration.callback(ToHandle(window), enumeration.extra) ? TRUE : FALSE;
  } catch (...) {
    // FALSE ends the enumeration, so the callback is not called again after it has thrown.
    enumeration.failure = std::current_exception();
    return FALSE;
  }
}

}  // namespace

Win32WindowSystem::Win32WindowSystem() {
  LARGE_INTEGER frequency;
  ::QueryPerformanceFrequency(&frequency);  // never fails on Windows XP and later
  // The frequency is fixed while the system runs, so one read serves every later clock call.
  m_counterFrequency = frequency.QuadPart;
}

// An empty text stays a condition (a pointer to a zero byte), never "any".
WindowHandle Win32WindowSystem::FindChildWindow(WindowHandle parent, const std::string& className,
                                                const std::optional<std::string>& caption) {
  // The null second argument starts at the first child, so a repeated call finds the first match
  // again, not the next one.
  return ToHandle(
      ::FindWindowExA(ToHwnd(parent), nullptr, className.c_str(), caption ? caption->c_str() : nullptr));
}

void Win32WindowSystem::EnumerateDescendants(WindowHandle parent, EnumerateCallback callback,
                                             std::intptr_t extra) {
  EnumerationContext enumeration{callback, extra, nullptr};
  ::EnumChildWindows(ToHwnd(parent), EnumerateThunk, reinterpret_cast<LPARAM>(&enumeration));
  if (enumeration.failure) {
    std::rethrow_exception(enumeration.failure);
  }
}

std::string Win32WindowSystem::ClassName(WindowHandle window) {
  char name[256] = {};
  // The 255 counts the closing zero, so a longer name is cut to 254 bytes. A failed call returns 0
  // and gives an empty string.
  const int length = ::GetClassNameA(ToHwnd(window), name, 255);
  return length > 0 ? std::string(name, static_cast<std::size_t>(length)) : std::string();
}

void Win32WindowSystem::SetWindowTopMost(WindowHandle window, bool topMost) {
  ::SetWindowPos(ToHwnd(window), topMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOOWNERZORDER);
}

void Win32WindowSystem::SetForegroundWindow(WindowHandle window) { ::SetForegroundWindow(ToHwnd(window)); }

bool Win32WindowSystem::IsMinimized(WindowHandle window) { return ::IsIconic(ToHwnd(window)) != FALSE; }

bool Win32WindowSystem::IsMaximized(WindowHandle window) { return ::IsZoomed(ToHwnd(window)) != FALSE; }

void Win32WindowSystem::ShowWindow(WindowHandle window, ShowCommand command) {
  ::ShowWindow(ToHwnd(window), command == ShowCommand::ShowMaximized ? SW_SHOWMAXIMIZED : SW_RESTORE);
}

bool Win32WindowSystem::IsWindowVisible(WindowHandle window) { return ::IsWindowVisible(ToHwnd(window)) != FALSE; }

// PROCESS_QUERY_INFORMATION, not the limited right: with the limited right
// WaitForInputIdle fails at once under Wine instead of waiting.
void Win32WindowSystem::WaitForOwnerInputIdle(WindowHandle window, std::uint32_t timeoutMs) {
  DWORD processId = 0;
  ::GetWindowThreadProcessId(ToHwnd(window), &processId);
  // The id keeps its initial 0 when no owner is found, and there is then nothing to wait for.
  if (processId == 0) {
    return;
  }
  const AutoCloseHandle process(::OpenProcess(PROCESS_QUERY_INFORMATION | SYNCHRONIZE, FALSE, processId));
  if (process.Get() != nullptr) {
    ::WaitForInputIdle(process.Get(), timeoutMs);
  }
}

std::optional<WindowRect> Win32WindowSystem::GetWindowRect(WindowHandle window) {
  RECT frame;
  if (!::GetWindowRect(ToHwnd(window), &frame)) {
    return std::nullopt;
  }
  return WindowRect{frame.left, frame.top, frame.right, frame.bottom};
}

void Win32WindowSystem::SetCursorPos(std::int32_t x, std::int32_t y) { ::SetCursorPos(x, y); }

bool Win32WindowSystem::MouseButtonsSwapped() { return ::GetSystemMetrics(SM_SWAPBUTTON) != 0; }

// The coordinates ride along without MOUSEEVENTF_MOVE: the press acts where
// the pointer was just put.
void Win32WindowSystem::InjectMouseButton(MouseButton button, bool down, std::int32_t x, std::int32_t y) {
  DWORD flags = 0;
  // These flags name physical buttons: under a left-handed setting, Left acts as the secondary
  // one, so the caller chooses with MouseButtonsSwapped in mind.
  if (button == MouseButton::Left) {
    flags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  } else {
    flags = down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
  }
  ::mouse_event(flags, static_cast<DWORD>(x), static_cast<DWORD>(y), 0, 0);
}

// SendMessageA returns after the target has handled WM_CHAR, so characters sent in turn arrive in
// that order.
void Win32WindowSystem::SendCharacter(WindowHandle window, std::uint8_t code) {
  ::SendMessageA(ToHwnd(window), WM_CHAR, static_cast<WPARAM>(code), 0);
}

void Win32WindowSystem::Sleep(std::uint32_t milliseconds) { ::Sleep(milliseconds); }

void Win32WindowSystem::ProcessPendingEvents() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      m_quitSeen = true;
      ::PostQuitMessage(static_cast<int>(message.wParam));
      // Leaving at once matters: another turn of the loop would take the quit just posted, post it
      // again and never end.
      return;
    }
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

// Split into whole seconds and the rest, so the product cannot overflow
// however long the machine has been up.
std::int64_t Win32WindowSystem::MonotonicMicroseconds() {
  LARGE_INTEGER counter;
  ::QueryPerformanceCounter(&counter);
  // At 10,000,000 counts a second, a counter of 25,000,000 gives 2 seconds and a rest of
  // 5,000,000, hence 2,000,000 + 500,000 microseconds.
  const std::int64_t seconds = counter.QuadPart / m_counterFrequency;
  const std::int64_t rest = counter.QuadPart % m_counterFrequency;
  return seconds * 1'000'000 + rest * 1'000'000 / m_counterFrequency;
}

TimerResolution::TimerResolution() : m_held(::timeBeginPeriod(1) == TIMERR_NOERROR) {}

TimerResolution::~TimerResolution() {
  // Only a request that was granted is undone, since each timeEndPeriod must match a successful
  // timeBeginPeriod.
  if (m_held) {
    ::timeEndPeriod(1);
  }
}

}  // namespace tavrino
