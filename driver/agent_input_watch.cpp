#include "driver/agent_input_watch.h"

#include <algorithm>
#include <cstdlib>

#include "driver/actions.h"
#include "driver/link_checks.h"

namespace tavrino {

AgentInputWatch::~AgentInputWatch() {
  if (m_watching) m_devices->Stop();
}

bool AgentInputWatch::AnyKeyHeld() {
  return m_devices ? AnyNonModeKeyHeld(m_devices->HeldKeys()) : m_input.AnyKeyOrButtonDown();
}

void AgentInputWatch::WaitForHeldInputRelease() {
  // Where the pointer was before the link moved it: under Wine a pointer
  // move from before the link (the last link's point) can come back late.
  if (const auto cursor = m_input.CursorPos()) m_placedAt.push_back(*cursor);
  for (std::int64_t waited = 0; waited < kHeldInputReleaseMs && AnyKeyHeld(); waited += kHeldInputPollMs) {
    WaitMilliseconds(m_time, kHeldInputPollMs);
  }
}

void AgentInputWatch::Placed(Point at) {
  if (!m_started) {
    m_started = true;
    m_watching = m_devices && m_devices->Start();
  }
  m_placedAt.push_back(at);
  m_byTime.Placed(at);
}

bool AgentInputWatch::OthersInput() {
  if (!WatchesDevices()) return m_byTime.OthersInput();
  const PhysicalInputCounts seen = m_devices->Seen();
  if (seen.KeyPresses > 0 || seen.ButtonPresses > 0) return true;
  // The link holds no key or button between its presses.
  if (AnyKeyHeld()) return true;
  if (seen.PointerMoves > m_checkedMoves.PointerMoves) {
    // Under Wine the link's own pointer moves come back as moves of the
    // device, late ones too: a move that leaves the pointer on one of the
    // link's points is no move of the agent's.
    if (PointerOffPlacedPoints()) return true;
    m_checkedMoves = seen;
  }
  return false;
}

bool AgentInputWatch::PointerOffPlacedPoints() {
  const auto cursor = m_input.CursorPos();
  if (!cursor) return false;
  return std::none_of(m_placedAt.begin(), m_placedAt.end(), [&](Point at) {
    return std::abs(std::int64_t{cursor->X} - at.X) <= kPointerSlackPx &&
           std::abs(std::int64_t{cursor->Y} - at.Y) <= kPointerSlackPx;
  });
}

}  // namespace tavrino
