#include "app/win32_link_runner.h"

#include <algorithm>

#include "driver/link.h"
#include "driver/scope_exit.h"
#include "win32/session_objects.h"

namespace tavrino {

LinkOutcome Win32LinkRunner::RunLink(const LinkSettings& settings, const std::string& telNo) {
  // The link's pauses raised the finer system timer; it goes back with the
  // link, whichever way the link ends.
  const ScopeExit releaseFineTimer([this] { m_windows.ReleaseFineTimer(); });
  // The wait for a Tavrino that does not answer counts within the turn's time.
  const std::uint32_t answerWaitMs = std::min(kAnswerWaitLimitMs, m_turn.MillisecondsLeft(kTurnWaitLimitMs));
  // A pin under the mark of a launch killed since this one's start is stale.
  return tavrino::RunLink(m_windows, settings, telNo, m_log.NewTrace(), answerWaitMs, &m_devices,
                          [](const LaunchId& maker) { return LaunchPresence::Of(maker); });
}

bool Win32LinkRunner::SearchOpenedWithin(const std::string& telNo, std::int32_t repeatSec) {
  const auto ageMs = m_repeats.RepeatAgeMs(telNo, repeatSec);
  if (ageMs) m_log.NoteRepeat(*ageMs);
  return ageMs.has_value();
}

}  // namespace tavrino
