#pragma once

#include <cstdint>

namespace tavrino {

// The one clock of a launch: the link's pauses and waits, the wait for the
// turn and the time a launch took all read it, so a test can drive them all
// from one fake.
class Clock {
 public:
  virtual ~Clock() = default;
  // Microseconds since an arbitrary start; never steps back, whatever the
  // local time does.
  virtual std::int64_t MonotonicMicroseconds() = 0;
};

}  // namespace tavrino
