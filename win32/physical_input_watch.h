#pragma once

// The watch on the agent's keyboard and mouse, on a thread of its own that
// does nothing but take the system's input notices. Windows only.
//
// Raw input for the keyboard and the mouse (a message-only window that is
// sent each key and each mouse event, RIDEV_INPUTSINK), and no hook: a
// program that hooks every keystroke is what security software takes for a
// key logger, and a low-level mouse hook makes every press the link injects
// wait for this thread (under Wine a press so held back lands after the
// link's next pointer move, and puts the pointer back). Windows names no
// device for injected input (SendInput, the link's presses); its button
// presses are counted apart, so that the link can tell its own presses from
// the agent's also where the system names a device for them (Wine does).
// Runs only while a link presses: from its first press to its end.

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
  void TakeInQueued() override;
  std::vector<std::uint8_t> HeldKeys() override;

 private:
  static DWORD WINAPI ThreadMain(void* watch);
  static LRESULT CALLBACK SinkProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // On the watch's thread: sets up, tells Start, pumps until told to end.
  void Watch();
  void OnRawInput(HRAWINPUT input);

  std::atomic<std::uint32_t> m_keyPresses{0};
  std::atomic<std::uint32_t> m_buttonPresses{0};
  std::atomic<std::uint32_t> m_injectedButtonPresses{0};
  std::atomic<std::uint32_t> m_pointerMoves{0};
  AutoCloseHandle m_ready;
  AutoCloseHandle m_synced;
  bool m_watching = false;  // written by the thread before m_ready is set
  HANDLE m_thread = nullptr;
  DWORD m_threadId = 0;
};

}  // namespace tavrino
