#include "driver/input_watch.h"

#include "driver/actions.h"

namespace tavrino {

void InputWatch::WaitForHeldInputRelease() {
  for (std::int64_t waited = 0; waited < kHeldInputReleaseMs && m_windows.AnyKeyOrButtonDown();
       waited += kHeldInputPollMs) {
    WaitMilliseconds(m_windows, kHeldInputPollMs);
  }
}

void InputWatch::Own() { m_ownAt = m_windows.TickCount(); }

bool InputWatch::OthersInput() {
  if (!m_ownAt) return false;
  const auto last = m_windows.LastInputTick();
  // The tick count wraps after 49.7 days: the difference, taken as signed,
  // still tells later from earlier.
  return last && static_cast<std::int32_t>(*last - *m_ownAt) > static_cast<std::int32_t>(kOwnInputEchoMs);
}

}  // namespace tavrino
