#include "win32/timer_resolution.h"

#include "win32/system_dlls.h"

namespace tavrino {
namespace {

// From the Windows 10 SDK; looked up at run time, as older systems lack it.
constexpr int kProcessPowerThrottling = 4;                  // PROCESS_INFORMATION_CLASS
constexpr ULONG kPowerThrottlingIgnoreTimerResolution = 0x4;  // PROCESS_POWER_THROTTLING_IGNORE_TIMER_RESOLUTION
struct PowerThrottlingState {
  ULONG Version = 1;
  ULONG ControlMask = 0;
  ULONG StateMask = 0;
};
using SetProcessInformationFunction = BOOL(WINAPI*)(HANDLE, int, LPVOID, DWORD);

bool SetTimerThrottling(bool optOut) {
  const auto setInformation =
      FunctionOf<SetProcessInformationFunction>(GetModuleHandleW(L"kernel32.dll"), "SetProcessInformation");
  if (!setInformation) return false;
  // Opting out: control the flag and leave it clear. Back: let the system decide.
  PowerThrottlingState state;
  state.ControlMask = optOut ? kPowerThrottlingIgnoreTimerResolution : 0;
  return setInformation(GetCurrentProcess(), kProcessPowerThrottling, &state, sizeof state) != FALSE;
}

}  // namespace

TimerResolution::TimerResolution() {
  m_optedOut = SetTimerThrottling(true);
  // winmm is not among the DLLs Windows always takes from its own folder.
  m_winmm = LoadSystemLibrary(L"winmm.dll");
  if (!m_winmm) return;
  const auto beginPeriod = FunctionOf<TimePeriodFunction>(m_winmm, "timeBeginPeriod");
  m_endPeriod = FunctionOf<TimePeriodFunction>(m_winmm, "timeEndPeriod");
  m_held = beginPeriod && m_endPeriod && beginPeriod(1) == 0 /* TIMERR_NOERROR */;
}

TimerResolution::~TimerResolution() {
  if (m_held) m_endPeriod(1);
  if (m_winmm) FreeLibrary(m_winmm);
  if (m_optedOut) SetTimerThrottling(false);
}

}  // namespace tavrino
