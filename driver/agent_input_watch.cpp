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
  std::int64_t waited = 0;
  for (; waited < kHeldInputReleaseMs && AnyKeyHeld(); waited += kHeldInputPollMs) {
    WaitMilliseconds(m_time, kHeldInputPollMs);
  }
  m_heldSinceBefore = waited >= kHeldInputReleaseMs && AnyKeyHeld();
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
  // A key that goes down during the link is counted as it goes down; one held
  // since before it was looked at once the wait for its release ended.
  if (m_heldSinceBefore) return true;
  const PhysicalInputCounts seen = m_devices->Seen();
  if (seen.KeyPresses > 0) return true;
  // The link's own presses, where the system did not mark them injected
  // (under Wine), come back as a device's: so many are the link's.
  const std::uint32_t ownUnmarked =
      m_ownPresses > seen.InjectedButtonPresses ? m_ownPresses - seen.InjectedButtonPresses : 0;
  if (seen.ButtonPresses > ownUnmarked) return true;
  if (seen.PointerMoves > m_checkedMoves.PointerMoves) {
    // Under Wine the link's own pointer moves come back as moves of the
    // device, late ones too: a move that leaves the pointer on one of the
    // link's points is no move of the agent's.
    if (PointerOffPlacedPoints()) return true;
    m_checkedMoves = seen;
  }
  return false;
}

bool AgentInputWatch::OthersInputBeforePress() {
  if (WatchesDevices()) m_devices->TakeInQueued();
  return OthersInput();
}

bool AgentInputWatch::PointerOffPlacedPoints() { return PointerOffEveryPoint(m_input.CursorPos(), m_placedAt); }

}  // namespace tavrino
