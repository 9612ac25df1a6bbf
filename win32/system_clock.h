#pragma once

#include <cstdint>

#include "driver/clock.h"

namespace tavrino {

// The performance counter: steady across changes of the local time, and fine
// enough for the link's millisecond pauses.
class SystemClock final : public Clock {
 public:
  SystemClock();
  std::int64_t MonotonicMicroseconds() override;

 private:
  std::int64_t m_frequency;
};

}  // namespace tavrino
