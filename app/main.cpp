// Program entry: the application window that names the program on the
// taskbar, the link window it owns, and the event loop.

#include <windows.h>
#include <commctrl.h>

#include "app/link_window.h"
#include "win32/message_loop.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  try {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    tavrino::ApplicationWindow application;
    tavrino::TfrmTavrinoLink form;
    if (application.Create(instance, tavrino::TfrmTavrinoLink::kLeft, tavrino::TfrmTavrinoLink::kTop) &&
        form.Create(instance, application.Handle())) {
      ShowWindow(application.Handle(), SW_SHOWNA);
      form.Show();
      tavrino::RunMessageLoop(tavrino::TranslateLinkWindowMessage);
    }
  } catch (...) {
  }
  // Nothing is reported through the exit code: failures were shown to the user.
  return 0;
}
