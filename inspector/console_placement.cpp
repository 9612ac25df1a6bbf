/*
 * Leaves a console already clear of the avoided frame where it is, and otherwise builds a spot
 * flush against each side of that frame and takes the fitting one with the most room to spare.
 */
#include "inspector/console_placement.h"

#include <algorithm>
#include <cstdint>

namespace tavrino {
namespace {

bool Overlap(const WindowRect& a, const WindowRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

WindowRect MovedTo(const WindowRect& r, std::int32_t left, std::int32_t top) {
  return {left, top, left + (r.Right - r.Left), top + (r.Bottom - r.Top)};
}

}  // namespace

std::optional<WindowRect> PlaceOffFrame(const WindowRect& console, const WindowRect& avoid, const WindowRect& work) {
  if (!Overlap(console, avoid)) return console;
  const std::int32_t width = console.Right - console.Left;
  const std::int32_t height = console.Bottom - console.Top;
  // Kept on the work area along the other axis, as near where it was as it fits.
  const std::int32_t top = std::clamp(console.Top, work.Top, std::max(work.Top, work.Bottom - height));
  // std::clamp needs its upper bound no lower than its lower one, hence std::max: a console wider
  // than the work area starts at the area's left edge.
  const std::int32_t left = std::clamp(console.Left, work.Left, std::max(work.Left, work.Right - width));
  struct Side {
    std::int32_t room;
    std::int32_t needed;
    WindowRect place;
  };
  const Side sides[] = {
      {avoid.Left - work.Left, width, MovedTo(console, avoid.Left - width, top)},
      {work.Right - avoid.Right, width, MovedTo(console, avoid.Right, top)},
      {avoid.Top - work.Top, height, MovedTo(console, left, avoid.Top - height)},
      {work.Bottom - avoid.Bottom, height, MovedTo(console, left, avoid.Bottom)},
  };
  const Side* best = nullptr;
  for (const Side& side : sides) {
    // With avoid from 500 to 1500, work from 0 to 1920 and width 400, the left spares 100 and the
    // right 20, so left wins over right; a tie keeps the earlier side.
    if (side.room >= side.needed && (!best || side.room - side.needed > best->room - best->needed)) best = &side;
  }
  if (!best) return std::nullopt;
  return best->place;
}

}  // namespace tavrino
