#pragma once

// The driver's window system as the link window runs it: the real Win32 calls,
// with event processing that keeps the prompt live during a link and error
// messages that go through the link window's decisions.

#include <windows.h>

#include <string>

#include "app/link_window_logic.h"
#include "driver/win32_window_system.h"

namespace tavrino {

class LinkWindowSystem : public Win32WindowSystem {
 public:
  explicit LinkWindowSystem(LinkWindowLogic& logic) : m_logic(logic) {}

  // Handles every pending event of this thread like the program's own loop,
  // dialog keys of the prompt included, so Esc and Alt+N still act during a
  // link. A WM_QUIT (the program is ending) stops the pass and is posted
  // again, so that the program's loop still ends on it.
  void ProcessPendingEvents() override;
  // The error box, unless the program is already ending.
  void ShowErrorMessage(const std::string& messageUtf8) override;

 private:
  LinkWindowLogic& m_logic;
};

}  // namespace tavrino
