#include "app/link_runner.h"

#include "driver/link.h"
#include "win32/timer_resolution.h"

namespace tavrino {

LinkOutcome Win32LinkRunner::RunLink(const LinkSettings& settings, const std::string& telNo) {
  // The link's 1 ms sleeps and 10 ms waits need the finer system timer.
  TimerResolution resolution;
  return tavrino::RunLink(m_windows, settings, telNo, m_log.NewTrace());
}

}  // namespace tavrino
