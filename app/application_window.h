#pragma once

// The window that names the program on the taskbar and in the task switcher
// ("電話連携"): visible but of no size, like the application window of a
// classic class library. The link window is owned by it, so the program has
// exactly one taskbar entry while its window has its own caption.

#include <windows.h>

#include "win32/handles.h"

namespace tavrino {

inline constexpr wchar_t kApplicationWindowClass[] = L"TavrinoLinkApplication";
inline constexpr wchar_t kProgramTitle[] = L"電話連携";

class ApplicationWindow {
 public:
  ApplicationWindow() = default;
  ApplicationWindow(const ApplicationWindow&) = delete;
  ApplicationWindow& operator=(const ApplicationWindow&) = delete;

  bool Create(HINSTANCE instance, int left, int top);
  HWND Handle() const { return m_window.Get(); }
  // The window the taskbar entry hands its activation and its close command
  // to: the link window, once it exists.
  void SetMainWindow(HWND window) { m_mainWindow = window; }
  // Flashes the taskbar entry until the program comes to the foreground.
  void FlashTaskbarEntry();

 private:
  template <typename Window>
  friend LRESULT CALLBACK ForwardingWindowProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void OnActivate(WPARAM wParam);
  void OnClose();

  HWND m_hwnd = nullptr;
  HWND m_mainWindow = nullptr;
  OwnedWindow m_window;
};

}  // namespace tavrino
