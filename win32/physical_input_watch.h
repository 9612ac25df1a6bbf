#pragma once

// The watch on the agent's keyboard and mouse, on a thread of its own that
// does nothing but take the system's input notices. Windows only.
//
// The keyboard through raw input (a message-only window that is sent each
// key, RIDEV_INPUTSINK), the mouse through a low-level hook (WH_MOUSE_LL).
// No keyboard hook: a program that hooks every keystroke is what security
// software takes for a key logger, and the link injects no keys of its own
// to tell apart. The mouse is the other way round: the link injects its
// presses, and only the hook's LLMHF_INJECTED tells them from the agent's
// everywhere (raw input marks injected input by a missing device on Windows,
// but not under Wine, where every raw event names a device); a mouse hook
// sees no keystrokes. Raw input from a device of none is injected as well, and
// left out. Both run only while a link presses: from its first press to its end.

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "driver/physical_input.h"
#include "win32/handles.h"

namespace tavrino {

class Win32PhysicalInputWatch final : public PhysicalInputWatch {
 public:
  Win32PhysicalInputWatch()
      : m_ready(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
        m_synced(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~Win32PhysicalInputWatch() override { Stop(); }
  Win32PhysicalInputWatch(const Win32PhysicalInputWatch&) = delete;
  Win32PhysicalInputWatch& operator=(const Win32PhysicalInputWatch&) = delete;

  bool Start() override;
  void Stop() override;
  PhysicalInputCounts Seen() override;
  std::vector<std::uint8_t> HeldKeys() override;

 private:
  static DWORD WINAPI ThreadMain(void* watch);
  static LRESULT CALLBACK MouseHook(int code, WPARAM message, LPARAM data);
  static LRESULT CALLBACK SinkProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // On the watch's thread: sets up, tells Start, pumps until told to end.
  void Watch();
  void OnRawInput(HRAWINPUT input);

  std::atomic<std::uint32_t> m_keyPresses{0};
  std::atomic<std::uint32_t> m_buttonPresses{0};
  std::atomic<std::uint32_t> m_pointerMoves{0};
  AutoCloseHandle m_ready;
  AutoCloseHandle m_synced;
  bool m_watching = false;  // written by the thread before m_ready is set
  HANDLE m_thread = nullptr;
  DWORD m_threadId = 0;
};

}  // namespace tavrino
