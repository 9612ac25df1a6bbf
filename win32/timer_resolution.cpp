#include "win32/timer_resolution.h"

#include <windows.h>
#include <mmsystem.h>

namespace tavrino {

TimerResolution::TimerResolution() : m_held(::timeBeginPeriod(1) == TIMERR_NOERROR) {}

TimerResolution::~TimerResolution() {
  if (m_held) ::timeEndPeriod(1);
}

}  // namespace tavrino
