#pragma once

// What a launch still does when the program itself fails: a crash,
// std::terminate, abort, or a link window that cannot be made. No ending is
// silent: the turn goes to the next caller, the log block is written, and the
// agent is told which caller to search for by hand (where no window can be
// shown, the log still says it).

#include "app/launch.h"
#include "app/launch_log.h"
#include "line/turn.h"
#include "driver/clock.h"
#include "win32/crash_guard.h"

namespace tavrino {

// The crash guard's last words for this launch for as long as it lives.
class LastWords {
 public:
  LastWords(CrashGuard& guard, Turn& turn, const Launch& launch, LaunchLog& log, Clock& clock);
  ~LastWords();
  LastWords(const LastWords&) = delete;
  LastWords& operator=(const LastWords&) = delete;

 private:
  CrashGuard& m_guard;
};

// The general message naming the launch's number, in the error box, and in
// the log as shown, with `fault` as what ended the launch.
void TellLinkProblem(const Launch& launch, LaunchLog& log, const char* fault);

}  // namespace tavrino
