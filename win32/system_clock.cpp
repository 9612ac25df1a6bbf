#include "win32/system_clock.h"

#include <windows.h>

namespace tavrino {

SystemClock::SystemClock() {
  LARGE_INTEGER frequency;
  ::QueryPerformanceFrequency(&frequency);  // never fails on Windows XP and later
  m_frequency = frequency.QuadPart;
}

// Split into whole seconds and the rest, so the product cannot overflow
// however long the machine has been up.
std::int64_t SystemClock::MonotonicMicroseconds() {
  LARGE_INTEGER counter;
  ::QueryPerformanceCounter(&counter);
  const std::int64_t seconds = counter.QuadPart / m_frequency;
  const std::int64_t rest = counter.QuadPart % m_frequency;
  return seconds * 1'000'000 + rest * 1'000'000 / m_frequency;
}

}  // namespace tavrino
