#include "win32/crash_guard.h"

#include <atomic>

#include "win32/win32_window_system.h"

namespace tavrino {
namespace {

// The filter is a plain function the system calls with nothing of ours: what
// it must release is kept where it can reach it. One guard per process.
std::atomic<HWND> g_pinnedWindow{nullptr};
LPTOP_LEVEL_EXCEPTION_FILTER g_previousFilter = nullptr;
bool g_installed = false;

// Nothing else of the link runs any more: the pin is released without waiting
// for Tavrino, and its mark goes with it.
LONG WINAPI ReleasePinOnCrash(EXCEPTION_POINTERS* exception) {
  if (const HWND window = g_pinnedWindow.exchange(nullptr)) {
    ::SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOOWNERZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
    ::RemovePropW(window, kPinMarkProperty);
    ::RemovePropW(window, kPinMarkStartProperty);
  }
  return g_previousFilter ? g_previousFilter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

CrashGuard::~CrashGuard() {
  if (g_installed) ::SetUnhandledExceptionFilter(g_previousFilter);
  g_installed = false;
}

void CrashGuard::Install() {
  if (g_installed) return;
  g_previousFilter = ::SetUnhandledExceptionFilter(ReleasePinOnCrash);
  g_installed = true;
}

void CrashGuard::RememberPin(HWND window) { g_pinnedWindow = window; }

void CrashGuard::ForgetPin() { g_pinnedWindow = nullptr; }

}  // namespace tavrino
