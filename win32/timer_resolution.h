#pragma once

namespace tavrino {

// Holds the system timer at 1 ms while it lives, so the link's Sleep(1..100)
// pauses are not rounded up to the 15.6 ms default tick on real Windows.
class TimerResolution {
 public:
  TimerResolution();
  ~TimerResolution();
  TimerResolution(const TimerResolution&) = delete;
  TimerResolution& operator=(const TimerResolution&) = delete;

 private:
  bool m_held;
};

}  // namespace tavrino
