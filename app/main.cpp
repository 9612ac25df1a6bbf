// Program entry: the application window that names the program on the
// taskbar, the link window it owns, and the event loop.
//
// Common Controls 6 is not initialised here: the manifest redirects the Static
// and Button classes to it, so the system loads it with the first control the
// program makes (the prompt's or the error box's), and automatic mode, which
// makes none, starts without it.

#include <windows.h>

#include <optional>

#include "app/link_turns.h"
#include "app/link_window.h"
#include "win32/message_loop.h"
#include "win32/system_dlls.h"
#include "win32/win32_window_system.h"

namespace {

// An access violation inside a link must not leave Tavrino above every
// window. Set here, after the C runtime has installed its own filter.
LONG WINAPI ReleasePinOnCrash(EXCEPTION_POINTERS*) {
  tavrino::ReleasePinAfterCrash();
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  tavrino::RestrictDllSearchToSystemFolder();
  SetUnhandledExceptionFilter(ReleasePinOnCrash);
  std::optional<tavrino::PendingLog> log;
  try {
    tavrino::TfrmTavrinoLink form;
    form.ReleasePinsOfDeadLinks();

    tavrino::ApplicationWindow application;
    if (application.Create(instance, tavrino::TfrmTavrinoLink::kLeft, tavrino::TfrmTavrinoLink::kTop) &&
        form.Create(instance, application.Handle())) {
      ShowWindow(application.Handle(), SW_SHOWNA);
      form.Show();
      tavrino::RunMessageLoop(tavrino::TranslateLinkWindowMessage);
    }
    log = form.TakeLog();
  } catch (...) {
  }
  // Last of all, once the windows are gone, Tavrino is unpinned and the turn
  // is released: a slow log file (a stalled network path) delays only this
  // program's own exit, never a link or the next caller's launch.
  if (log) tavrino::WritePendingLog(*log);
  // Nothing is reported through the exit code: failures were shown to the user.
  return 0;
}
