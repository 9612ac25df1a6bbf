// Program entry: one launch, top to bottom.
//
// Common Controls 6 is not initialised here: the manifest redirects the Static
// and Button classes to it, so the system loads it with the first control the
// program makes (the prompt's or the error box's), and automatic mode, which
// makes none, starts without it.

#include <windows.h>

#include "app/application_window.h"
#include "app/last_words.h"
#include "app/launch.h"
#include "app/launch_log.h"
#include "app/link_window.h"
#include "app/win32_link_runner.h"
#include "driver/top_most_pin.h"
#include "line/link_turns.h"
#include "line/turn.h"
#include "win32/crash_guard.h"
#include "win32/message_loop.h"
#include "win32/session_recent_search.h"
#include "win32/system_clock.h"
#include "win32/system_dlls.h"
#include "win32/win32_window_system.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  using namespace tavrino;
  RestrictDllSearchToSystemFolder();
  SystemClock clock;
  const Launch launch = GatherLaunch(clock);
  LaunchLog log(launch);
  // A caller who withheld the number: nothing to open, nothing to tell the
  // agent. Before any window, pin or turn.
  if (launch.Withheld) {
    log.Write(clock.MonotonicMicroseconds());
    return 0;
  }
  try {
    CrashGuard crashGuard;
    Win32WindowSystem windows(crashGuard, TranslateDialogKeys);
    LinkTurns turns;
    // A link that was ended from outside, or crashed past its guard, left its
    // pin and its mark on Tavrino. Released first thing, before this launch's
    // own lookups and whatever its settings or its number, under the line's
    // lock, and only when the launch that made it has certainly ended.
    turns.Line().WithLock([&windows](const LivenessFunction& liveness) { ReleaseStalePins(windows, liveness); });
    crashGuard.Install();

    Turn turn(turns.Line(), clock, TranslateDialogKeys, kLinkWindowClass);
    LastWords lastWords(crashGuard, turn, launch, log, clock);
    SessionRecentSearch recentSearch;
    RepeatWindow repeats(recentSearch, clock);
    Win32LinkRunner runner(turn, windows, log, repeats);
    ApplicationWindow application;
    TfrmTavrinoLink form(application, runner, launch, log);
    if (application.Create(instance, TfrmTavrinoLink::kLeft, TfrmTavrinoLink::kTop) && form.Create(instance)) {
      ShowWindow(application.Handle(), SW_SHOWNA);
      form.Show();
      RunMessageLoop(TranslateDialogKeys);
    } else {
      TellLinkProblem(launch, log, "the link window could not be made");
    }
    log.NoteEnd(form.Logic());
  } catch (...) {
    // By here the unwinding released the pin, and this launch no longer
    // counts as alive in the line.
    try {
      TellLinkProblem(launch, log, "an unexpected error outside the link");
    } catch (...) {
    }
  }
  // Last of all, once the windows are gone, Tavrino is unpinned and the turn
  // is released: a slow log file (a stalled network path) delays only this
  // program's own exit, never a link or the next caller's launch.
  log.Write(clock.MonotonicMicroseconds());
  // Nothing is reported through the exit code: failures were shown to the user.
  return 0;
}
