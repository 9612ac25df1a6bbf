#pragma once

// The static window procedure of our windows: the object rides in the window's
// user data from WM_NCCREATE to WM_NCDESTROY, and its HandleMessage decides.

#include <windows.h>

namespace tavrino {

// `Window` has an `HWND m_hwnd` and `LRESULT HandleMessage(UINT, WPARAM,
// LPARAM)` that ends in DefWindowProcW, and befriends this function. No
// exception crosses into the window system: one at a handler is dropped, as
// any exception at an event handler is. After WM_NCDESTROY the object no
// longer hears of the window, so a late message cannot reach a dead object.
template <typename Window>
LRESULT CALLBACK ForwardingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->m_hwnd = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  LRESULT result = 0;
  bool handled = false;
  if (self) {
    try {
      result = self->HandleMessage(message, wParam, lParam);
      handled = true;
    } catch (...) {
    }
  }
  if (message == WM_NCDESTROY && self) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->m_hwnd = nullptr;
  }
  return handled ? result : DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace tavrino
