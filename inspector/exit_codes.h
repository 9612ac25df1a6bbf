#pragma once

// The inspector's exit codes, each written once: the report's verdict line
// and the scripts that run the inspector read the same numbers.

namespace tavrino {

// Every lookup succeeds and every click point hits its window; also the end
// of a finished pick and of a shown log.
inline constexpr int kExitOk = 0;
// A lookup fails: TavrinoLink would show its message.
inline constexpr int kExitLinkFails = 1;
// --log: the settings file names no log, or it cannot be opened.
inline constexpr int kExitNoLog = 1;
// A click point misses its window, or lies off the screen.
inline constexpr int kExitPointMissed = 2;
// The main menu is open and the search screen not yet: points 2 to 4 are unchecked.
inline constexpr int kExitSearchUnchecked = 3;
// Not ready: Tavrino is there, yet this PC would not link as it should
// (NotReadyReasons: STOP_STEP halts every link, the settings file was saved
// as UTF-8, [TARGET] PROCESS passes Tavrino over, VERIFY=2 with no field to
// read back, a control under a point is not the one [CONTROLS] names).
inline constexpr int kExitNotReady = 5;
// The pick mode's keys are another program's hot keys.
inline constexpr int kExitKeysTaken = 4;
// A command line that cannot be understood.
inline constexpr int kExitUsage = 64;

}  // namespace tavrino
