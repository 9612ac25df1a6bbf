#include "app/application_window.h"

#include "win32/window_proc.h"

namespace tavrino {

bool ApplicationWindow::Create(HINSTANCE instance, int left, int top) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = ForwardingWindowProc<ApplicationWindow>;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512) /* IDC_ARROW */);
  windowClass.lpszClassName = kApplicationWindowClass;
  if (!RegisterClassExW(&windowClass)) return false;
  // No size: nothing of it is ever seen but its taskbar entry.
  m_window.Reset(CreateWindowExW(0, kApplicationWindowClass, kProgramTitle,
                                 WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS, left, top, 0, 0,
                                 nullptr, nullptr, instance, this));
  return m_window.Get() != nullptr;
}

void ApplicationWindow::FlashTaskbarEntry() {
  FLASHWINFO flash{sizeof flash, m_hwnd, FLASHW_TRAY | FLASHW_TIMERNOFG, 0, 0};
  FlashWindowEx(&flash);
}

LRESULT ApplicationWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
      OnActivate(wParam);
      return 0;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        OnClose();
        return 0;
      }
      break;
    case WM_CLOSE:
      OnClose();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(m_hwnd, message, wParam, lParam);
}

// Chosen from the taskbar: hand the activation on to the window the user
// works with, the error box while it is up, else the link window. This is also
// how a link window that was not activated at start-up gets its activation.
void ApplicationWindow::OnActivate(WPARAM wParam) {
  if (LOWORD(wParam) == WA_INACTIVE) return;
  HWND target = GetLastActivePopup(m_hwnd);
  if (!target || target == m_hwnd || !IsWindowEnabled(target)) target = m_mainWindow;
  if (target && IsWindowEnabled(target)) SetActiveWindow(target);
}

// The taskbar entry's close command closes the link window like its close box.
void ApplicationWindow::OnClose() {
  if (m_mainWindow) SendMessageW(m_mainWindow, WM_CLOSE, 0, 0);
}

}  // namespace tavrino
