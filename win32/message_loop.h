#pragma once

#include <windows.h>

#include <functional>

namespace tavrino {

// Handles a message before the usual translate and dispatch (dialog keys);
// true when it did.
using MessageFilter = std::function<bool(MSG& message)>;

// Dispatches this thread's pending messages until none is left. Returns false
// when it met WM_QUIT: the program is ending, and the quit is posted again so
// that the program's own loop ends on it too.
bool PumpPendingMessages(const MessageFilter& filter = nullptr);

// The program's loop: dispatches messages until WM_QUIT.
void RunMessageLoop(const MessageFilter& filter = nullptr);

}  // namespace tavrino
