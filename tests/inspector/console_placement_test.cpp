/*
 * Checks where PlaceOffFrame puts a console window so that it does not cover Tavrino and stays on
 * the work area.
 */
#include "inspector/console_placement.h"

#include <gtest/gtest.h>

namespace tavrino {
namespace {

constexpr WindowRect kWork{0, 0, 1280, 984};

struct PlacementCase {
  const char* name;
  WindowRect console;
  WindowRect tavrino;
  // Empty when no side has room for the console at its own size; it is never expected to shrink.
  std::optional<WindowRect> expected;
};

TEST(PlaceOffFrame, BesideTavrinoOnTheSideWithRoomOrNowhere) {
  // In the second case a 400 by 300 console fits on two sides: below, 984 - 590 = 394 leaves 94
  // over; on the right, 1280 - 840 = 440 leaves 40. In the last case it also moves up by 116, as
  // its bottom of 1100 would pass 984.
  const PlacementCase cases[] = {
      {"not over Tavrino: stays", {900, 600, 1200, 900}, {40, 30, 840, 590}, WindowRect{900, 600, 1200, 900}},
      {"over Tavrino, most room below", {300, 200, 700, 500}, {40, 30, 840, 590}, WindowRect{300, 590, 700, 890}},
      {"over Tavrino, room on the right", {300, 200, 700, 500}, {40, 30, 840, 984}, WindowRect{840, 200, 1240, 500}},
      {"over Tavrino, room below only", {300, 200, 700, 500}, {0, 0, 1280, 480}, WindowRect{300, 480, 700, 780}},
      {"over Tavrino, room on the left", {600, 900, 900, 980}, {400, 0, 1280, 984}, WindowRect{100, 900, 400, 980}},
      {"Tavrino maximised: no room", {300, 200, 700, 500}, {-8, -8, 1288, 992}, std::nullopt},
      {"no side wide enough", {800, 800, 1200, 1100}, {0, 0, 900, 984}, std::nullopt},
      {"kept on the work area", {800, 800, 1100, 1100}, {0, 0, 900, 984}, WindowRect{900, 684, 1200, 984}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlaceOffFrame(c.console, c.tavrino, kWork), c.expected);
  }
}

}  // namespace
}  // namespace tavrino
