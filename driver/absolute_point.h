#pragma once

// A screen point as the window system's absolute pointer input takes it:
// 0..65535 across the virtual desktop.

#include <cstdint>

namespace tavrino {

// The normalised coordinate that the window system maps back onto exactly
// `pixel` (it takes floor(n * size / 65536)): the smallest n at or past the
// pixel's left edge. `origin` and `size` are the virtual desktop's along the
// same axis; a pixel outside it is carried as far as it goes.
constexpr std::int32_t NormalizedCoordinate(std::int32_t pixel, std::int32_t origin, std::int32_t size) {
  if (size <= 0) return 0;
  const std::int64_t offset = std::int64_t{pixel} - origin;
  const std::int64_t scaled = offset * 65536;
  // Rounded up, towards the pixel; a negative offset rounds towards zero already.
  const std::int64_t n = offset >= 0 ? (scaled + size - 1) / size : scaled / size;
  return static_cast<std::int32_t>(n);
}

}  // namespace tavrino
