#include "win32/crash_guard.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <exception>

#include "win32/pin_mark.h"

namespace tavrino {
namespace {

// abort's exit code, also for std::terminate.
constexpr UINT kAbortExitCode = 3;

// The handlers are plain functions the system and the runtime call with
// nothing of ours: what they must release is kept where they can reach it.
// One guard per process.
std::atomic<HWND> g_pinnedWindow{nullptr};
CrashGuard::LastWords g_lastWords;
// A fault inside the last words (or std::terminate's abort) says nothing twice.
std::atomic<bool> g_spoken{false};
DWORD g_launchThread = 0;
LPTOP_LEVEL_EXCEPTION_FILTER g_previousFilter = nullptr;
std::terminate_handler g_previousTerminate = nullptr;
void (*g_previousAbort)(int) = SIG_DFL;
bool g_installed = false;

// Nothing else of the link runs any more: the pin is released without waiting
// for Tavrino, and its mark goes with it. Then the launch's last words.
void ReleaseAndSpeak(const char* fault) noexcept {
  if (g_spoken.exchange(true)) return;
  if (const HWND window = g_pinnedWindow.exchange(nullptr)) {
    ::SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOOWNERZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
    ::RemovePropW(window, kPinMarkProperty);
    ::RemovePropW(window, kPinMarkStartProperty);
  }
  try {
    if (g_lastWords) g_lastWords(fault, ::GetCurrentThreadId() == g_launchThread);
  } catch (...) {
  }
}

// Ends here rather than in the filters and handlers before ours: the system's
// crash report or the runtime's abort box would come on top of our message,
// and the launch's thread would run on while they are up.
[[noreturn]] void EndAfter(const char* fault, UINT exitCode) {
  ReleaseAndSpeak(fault);
  ::TerminateProcess(::GetCurrentProcess(), exitCode);
  ::ExitProcess(exitCode);
}

LONG WINAPI ReleasePinOnCrash(EXCEPTION_POINTERS* exception) {
  char fault[32] = "exception";
  UINT exitCode = kAbortExitCode;
  if (exception && exception->ExceptionRecord) {
    exitCode = exception->ExceptionRecord->ExceptionCode;
    std::snprintf(fault, sizeof fault, "exception %08lX", static_cast<unsigned long>(exitCode));
  }
  EndAfter(fault, exitCode);
}

void ReleasePinOnTerminate() { EndAfter("std::terminate", kAbortExitCode); }

void ReleasePinOnAbort(int) { EndAfter("abort", kAbortExitCode); }

}  // namespace

CrashGuard::~CrashGuard() {
  if (g_installed) {
    ::SetUnhandledExceptionFilter(g_previousFilter);
    std::set_terminate(g_previousTerminate);
    std::signal(SIGABRT, g_previousAbort);
  }
  g_installed = false;
  ForgetLastWords();
}

void CrashGuard::Install() {
  if (g_installed) return;
  g_launchThread = ::GetCurrentThreadId();
  g_previousFilter = ::SetUnhandledExceptionFilter(ReleasePinOnCrash);
  g_previousTerminate = std::set_terminate(ReleasePinOnTerminate);
  g_previousAbort = std::signal(SIGABRT, ReleasePinOnAbort);
  g_installed = true;
}

void CrashGuard::RememberPin(HWND window) { g_pinnedWindow = window; }

void CrashGuard::ForgetPin() { g_pinnedWindow = nullptr; }

void CrashGuard::SetLastWords(LastWords lastWords) { g_lastWords = std::move(lastWords); }

void CrashGuard::ForgetLastWords() { g_lastWords = nullptr; }

}  // namespace tavrino
