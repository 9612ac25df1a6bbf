#include "driver/absolute_point.h"

#include <gtest/gtest.h>

namespace tavrino {
namespace {

// The window system's own mapping back onto the screen.
std::int64_t PixelOf(std::int32_t normalized, std::int32_t origin, std::int32_t size) {
  return origin + (std::int64_t{normalized} * size) / 65536;
}

TEST(NormalizedCoordinate, MapsBackOntoEveryPixelOfTheDesktop) {
  struct Desktop {
    std::int32_t origin, size;
  };
  // One screen; widths that do not divide 65536; a screen left of the primary one.
  for (const Desktop desktop :
       {Desktop{0, 1280}, Desktop{0, 1366}, Desktop{0, 1024}, Desktop{-1920, 3840}, Desktop{0, 7680}}) {
    SCOPED_TRACE(testing::Message() << "origin " << desktop.origin << ", size " << desktop.size);
    for (std::int32_t pixel = desktop.origin; pixel < desktop.origin + desktop.size; ++pixel) {
      const std::int32_t n = NormalizedCoordinate(pixel, desktop.origin, desktop.size);
      ASSERT_GE(n, 0);
      ASSERT_LE(n, 65535);
      ASSERT_EQ(PixelOf(n, desktop.origin, desktop.size), pixel) << "pixel " << pixel;
    }
  }
}

TEST(NormalizedCoordinate, AnEmptyDesktopGivesItsCorner) { EXPECT_EQ(NormalizedCoordinate(10, 0, 0), 0); }

}  // namespace
}  // namespace tavrino
