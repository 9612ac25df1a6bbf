#pragma once

// What the link's tests share: the calls they leave out of a record, the
// number and the points they use, and the notes of a trace.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "driver/link_outcome.h"
#include "driver/link_trace.h"
#include "driver/window_roles.h"
#include "tests/support/fake_window_system.h"

namespace tavrino::link_test {

using Calls = std::vector<std::string>;

// The clock reads and the sleeps that hold each pause to the microsecond: the
// pauses themselves are pinned down by EachInputWaitsForThePauseAfterTheOneBefore.
inline const std::vector<std::string> kPacing = {"MonotonicMicroseconds", "Sleep", "Pause"};

// The pacing, and the reads that check Tavrino before the pin and each press
// and the mark of the pin: what remains is what Tavrino receives.
inline const std::vector<std::string> kPacingAndChecks = {
    "MonotonicMicroseconds", "Sleep", "Pause", "IsResponding", "IsTopMost", "CursorPos", "WindowAtPoint",
    "WindowExists", "IsWindowEnabled", "SetPinMark", "ClearPinMark", "AnswersWithin",
    // Tavrino has handled the press before.
    "WaitForOwnerInputIdle(1, 2000)"};

// The calls that change something in Tavrino or give it input.
inline const std::vector<std::string> kChanges = {"SetWindowTopMostAsync", "SetPinMark",   "SetForegroundWindow",
                                                  "ShowWindowAsync",       "SetCursorPos", "InjectMouseButton",
                                                  "SendCharacter"};

inline constexpr std::int64_t kSecondUs = 1'000'000;

inline const std::string kNumber = "0312345678";

inline constexpr Point kClear{170, 190};

inline constexpr Point kSearch{210, 230};

inline std::string Identity(const std::string& text) { return text; }

inline std::string Message(const LinkOutcome& outcome) {
  return MessageOf(outcome, [](const std::string& text) { return text; });
}

inline std::vector<std::string> Notes(const LinkTrace& trace) {
  std::vector<std::string> notes;
  for (const TraceEvent& e : trace.Events()) {
    if (e.Type == TraceEvent::Kind::Note) notes.push_back(e.What);
  }
  return notes;
}

inline bool HasNote(const LinkTrace& trace, const std::string& note) {
  const auto notes = Notes(trace);
  return std::find(notes.begin(), notes.end(), note) != notes.end();
}

// The presses that reached the button at a point (down events).
inline int PressesAt(const FakeWindowSystem& windows, Point at) {
  return windows.Count("InjectMouseButton(Left, down, " + std::to_string(at.X) + ", " + std::to_string(at.Y) + ")");
}

}  // namespace tavrino::link_test
