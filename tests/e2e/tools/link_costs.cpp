// link_costs.exe: what one launch spends on taking its turn and on the checks
// that guard a link, against a running Tavrino (the demo application), with
// the product's own code. Prints one JSON line of medians in microseconds:
//   link_costs.exe MAIN_CLASS ROUNDS
// turn: joining the line, finding the turn ours, leaving it; stale_pins: the
// start-up sweep for pins of dead links; before_pin: the input and answering
// checks before the pin; per_press: the answering check and the press check
// for one point on the main window, of which answer is the answering check
// alone (a round trip to Tavrino's thread); link_total: all of it for a link
// with four presses.
//   link_costs.exe MAIN_CLASS ROUNDS SEARCH_CLASS TEL_X TEL_Y
// adds, against an open search screen, the checks that keep a link from a
// wrong record: field_check (the telephone field found and read back, once
// a link), cover_check (the window under a press is its own, each press),
// input_check (the agent's input, before each press and character) and
// held_keys (a key or button still down, before the first press).
//   link_costs.exe MAIN_CLASS ROUNDS SEARCH_CLASS TEL_X TEL_Y FIND_X FIND_Y
// adds the comparison with [CONTROLS] before a press: control_class (the
// telephone field, its class only) and control_caption (the search button,
// its class and its caption, read across the process).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "line/link_turns.h"
#include "driver/control_check.h"
#include "driver/link_checks.h"
#include "driver/top_most_pin.h"
#include "win32/win32_window_system.h"

namespace {

double Now() {
  LARGE_INTEGER counter, frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(counter.QuadPart) * 1e6 / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  tavrino::CrashGuard noGuard;  // never installed: this tool pins nothing
  tavrino::Win32WindowSystem windows(noGuard, nullptr);
  const tavrino::WindowHandle main = windows.FindChildWindow(tavrino::kNoWindow, argv[1], std::nullopt);
  if (main == tavrino::kNoWindow) return 3;
  const auto frame = windows.GetWindowRect(main);
  const tavrino::Point point{(frame->Left + frame->Right) / 2, (frame->Top + frame->Bottom) / 2};
  windows.SetCursorPos(point.X, point.Y);
  const int rounds = std::atoi(argv[2]);

  std::vector<double> field, cover, input, held, controlClass, controlCaption;
  if (argc >= 6) {
    const tavrino::WindowHandle mdi = windows.FindChildWindow(main, "MDIClient", std::nullopt);
    const tavrino::WindowHandle search = windows.FindChildWindow(mdi, argv[3], std::nullopt);
    const auto searchFrame = windows.GetWindowRect(search);
    if (search == tavrino::kNoWindow || !searchFrame) return 4;
    const tavrino::Point tel{searchFrame->Left + std::atoi(argv[4]), searchFrame->Top + std::atoi(argv[5])};
    if (argc >= 8) {
      const tavrino::Point find{searchFrame->Left + std::atoi(argv[6]), searchFrame->Top + std::atoi(argv[7])};
      // What a calibration records there, so that each comparison runs whole.
      const tavrino::WindowHandle telControl = windows.WindowAtPointWithin(search, tel.X, tel.Y);
      const tavrino::WindowHandle findControl = windows.WindowAtPointWithin(search, find.X, find.Y);
      const tavrino::ExpectedControl telExpected{windows.ClassName(telControl), {}};
      const tavrino::ExpectedControl findExpected{windows.ClassName(findControl), windows.Caption(findControl)};
      for (int i = 0; i < rounds; ++i) {
        double start = Now();
        if (tavrino::CompareControlAt(windows, search, tel, telExpected).Match != tavrino::ControlMatch::Matches) {
          return 6;
        }
        controlClass.push_back(Now() - start);
        start = Now();
        if (tavrino::CompareControlAt(windows, search, find, findExpected).Match != tavrino::ControlMatch::Matches) {
          return 6;
        }
        controlCaption.push_back(Now() - start);
      }
    }
    for (int i = 0; i < rounds; ++i) {
      double start = Now();
      const tavrino::WindowHandle telField = tavrino::TelFieldAt(windows, search, tel);
      if (telField == tavrino::kNoWindow || !windows.ReadText(telField, tavrino::kMaxTelNoBytes + 1, 1000)) return 5;
      field.push_back(Now() - start);
      start = Now();
      tavrino::CoveringOwnWindow(windows, main, search, *searchFrame, tel);
      cover.push_back(Now() - start);
      start = Now();
      windows.LastInputTick();
      windows.TickCount();
      input.push_back(Now() - start);
      start = Now();
      windows.AnyKeyOrButtonDown();
      held.push_back(Now() - start);
    }
  }

  std::vector<double> turn, stale, beforePin, perPress, answer;
  for (int i = 0; i < rounds; ++i) {
    // As a launch does it: one set of shared objects, the sweep at start,
    // then the turn around the link.
    double start = Now();
    tavrino::LinkTurns turns;
    turns.Line().WithLock([&](const tavrino::LivenessFunction& liveness) { tavrino::ReleaseStalePins(windows, liveness); });
    stale.push_back(Now() - start);

    start = Now();
    turns.Line().Poll();
    turns.Line().Leave();
    turn.push_back(Now() - start);

    start = Now();
    tavrino::InputWouldBeDropped(windows, main);
    windows.IsResponding(main, tavrino::kRespondingTimeoutMs);
    beforePin.push_back(Now() - start);

    start = Now();
    windows.IsResponding(main, tavrino::kRespondingTimeoutMs);
    answer.push_back(Now() - start);
    tavrino::CheckPress(windows, main, main, point);
    perPress.push_back(Now() - start);
  }
  const double total = Median(turn) + Median(stale) + Median(beforePin) + 4 * Median(perPress);
  std::printf(
      "{\"turn\": %.0f, \"stale_pins\": %.0f, \"before_pin\": %.0f, \"per_press\": %.0f, \"answer\": %.0f, "
      "\"link_total\": %.0f, \"field_check\": %.0f, \"cover_check\": %.0f, \"input_check\": %.0f, "
      "\"held_keys\": %.0f, \"control_class\": %.0f, \"control_caption\": %.0f}\n",
      Median(turn), Median(stale), Median(beforePin), Median(perPress), Median(answer), total, Median(field),
      Median(cover), Median(input), Median(held), Median(controlClass), Median(controlCaption));
  return 0;
}
