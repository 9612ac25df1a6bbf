/*
 * Drains the thread's message queue or blocks on it until the end; both ways offer each message to
 * the filter before the usual dispatch.
 */
#include "win32/message_loop.h"

namespace tavrino {
namespace {

void Dispatch(MSG& message, const MessageFilter& filter) {
  // An empty filter is tested first, as calling it would throw.
  if (filter && filter(message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

}  // namespace

bool PumpPendingMessages(const MessageFilter& filter) {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // PM_REMOVE has already taken the quit off the queue; wParam carries its exit code into the
      // new one.
      PostQuitMessage(static_cast<int>(message.wParam));
      return false;
    }
    Dispatch(message, filter);
  }
  return true;
}

void RunMessageLoop(const MessageFilter& filter) {
  // GetMessageW returns 0 on WM_QUIT and -1 on failure; both end the loop.
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) Dispatch(message, filter);
}

}  // namespace tavrino
