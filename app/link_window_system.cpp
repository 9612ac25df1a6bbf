/*
 * Drains the calling thread's message queue without blocking, and passes error texts on to the
 * link window's logic.
 */
#include "app/link_window_system.h"

#include "app/link_window.h"

namespace tavrino {

void LinkWindowSystem::ProcessPendingEvents() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    // A message this call reports as handled is not dispatched a second time.
    if (!TranslateLinkWindowMessage(msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}

void LinkWindowSystem::ShowErrorMessage(const std::string& messageUtf8) { m_logic.OnLinkError(messageUtf8); }

}  // namespace tavrino
