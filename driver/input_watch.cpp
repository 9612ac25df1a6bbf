#include "driver/input_watch.h"

#include <algorithm>
#include <cstdlib>

#include "driver/actions.h"
#include "driver/link_checks.h"

namespace tavrino {

void InputWatch::WaitForHeldInputRelease() {
  for (std::int64_t waited = 0; waited < kHeldInputReleaseMs && m_input.AnyKeyOrButtonDown();
       waited += kHeldInputPollMs) {
    WaitMilliseconds(m_time, kHeldInputPollMs);
  }
}

void InputWatch::Own() { m_ownAt = m_input.TickCount(); }

void InputWatch::Placed(Point at) {
  m_placedAt.push_back(at);
  Own();
}

bool InputWatch::OthersInput() {
  if (!m_ownAt) return false;
  const auto last = m_input.LastInputTick();
  if (!last) return false;
  // The tick count wraps after 49.7 days: the difference, taken as signed,
  // still tells later from earlier.
  const auto since = static_cast<std::int32_t>(*last - *m_ownAt);
  if (since <= 0) return false;
  if (since > static_cast<std::int32_t>(kLateOwnInputEchoMs)) return true;
  // The link holds no key or button between its presses: one held now is the
  // agent's, however soon after the link's own input it went down.
  if (m_input.AnyKeyOrButtonDown()) return true;
  return since > static_cast<std::int32_t>(kOwnInputEchoMs) && PointerMovedByOthers();
}

bool PointerOffEveryPoint(std::optional<Point> cursor, const std::vector<Point>& points) {
  if (!cursor) return false;
  return std::none_of(points.begin(), points.end(), [&](Point at) {
    return std::abs(std::int64_t{cursor->X} - at.X) <= kPointerSlackPx &&
           std::abs(std::int64_t{cursor->Y} - at.Y) <= kPointerSlackPx;
  });
}

bool InputWatch::PointerMovedByOthers() { return PointerOffEveryPoint(m_input.CursorPos(), m_placedAt); }

}  // namespace tavrino
