#pragma once

// The demo's faults that hold its window thread: a hang, a busy start, a slow
// search. Each lasts its length or until the test releases it.

#include <functional>
#include <string>

namespace tavrino::demo {

// Holds the thread for at most `ms`, or until released; `pump` runs on each
// pass (nothing, for a thread that is to answer nothing). True when released.
bool Hold(int ms, const std::function<void()>& pump);
// " by=release" or " by=time", for the line that logs a hold's end.
std::string ReleasedField(bool released);
void Hang(int ms);

}  // namespace tavrino::demo
