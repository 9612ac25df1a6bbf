#pragma once

#include <windows.h>

namespace tavrino {

// Holds the system timer at 1 ms while it lives, so the link's pauses between
// inputs are not rounded up to the 15.6 ms default tick on real Windows. On
// Windows 11 a process whose windows cannot be seen gets the finer timer only
// if it opts out of timer throttling: it does so for the same time. Lives for
// the length of one link: released before any message box, and never held
// while the program waits for the user.
class TimerResolution {
 public:
  TimerResolution();
  ~TimerResolution();
  TimerResolution(const TimerResolution&) = delete;
  TimerResolution& operator=(const TimerResolution&) = delete;

 private:
  using TimePeriodFunction = UINT(WINAPI*)(UINT);
  HMODULE m_winmm = nullptr;
  TimePeriodFunction m_endPeriod = nullptr;
  bool m_held = false;
  bool m_optedOut = false;
};

}  // namespace tavrino
