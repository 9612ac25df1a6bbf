/*
 * Checks the timing and order of injected mouse input on a scripted clock. A fake window system
 * records calls as text, and its clock moves by sleeps, pauses and the steps a script adds, so
 * elapsed time can be measured to the microsecond. The pacer remembers when the last input was
 * taken and holds the next one back until its pause is over. ClickAt both waits on the pacer and
 * reports its own release to it, so consecutive clicks have to share one pacer for the pause
 * between them to hold.
 */
#include "driver/actions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/fake_window_system.h"

namespace tavrino {
namespace {

// Each pass runs the events and then sleeps 1 ms, against a deadline fixed at the start, so time
// spent on events shortens the wait. With 299,000 µs of events a pass takes 300,000 µs, and the
// fourth reaches 1,200,000 µs, past the 1,000,000 µs asked for.
TEST(WaitMilliseconds, PassesUntilTheMonotonicDeadline) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  struct Case {
    const char* name;
    std::int64_t count;
    std::int64_t start;       // µs
    std::int64_t eventsTake;  // µs each pass of events takes
    int passes;
  };
  // The last two rows guard the arithmetic. A count cut to 32 bits would be 5 ms and end after one
  // pass; the full count is about 4.29e12 µs, which takes four passes of 2^40 µs. In the last row
  // start plus count would overflow, so the deadline has to stop at the clock's maximum, 2,000 µs
  // away: two passes.
  const std::vector<Case> cases = {
      {"zero returns at once", 0, 1'000'000, 0, 0},
      {"negative returns at once", -5, 1'000'000, 0, 0},
      {"one", 1, 1'000'000, 0, 1},
      {"ten", 10, 1'000'000, 0, 10},
      {"time spent on events counts", 1000, 1'000'000, 299'000, 4},
      {"a part of a millisecond spent on events counts", 3, 1'000'000, 500, 2},
      {"a clock read near zero", 3, 0, 0, 3},
      {"a clock read far from zero", 3, 9'000'000'000'000'000, 0, 3},
      {"a count beyond 32 bits", (std::int64_t{1} << 32) + 5, 1'000'000, std::int64_t{1} << 40, 4},
      {"a deadline beyond the clock's range", kMax, kMax - 2'000, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWindowSystem windows;
    windows.Now = c.start;
    windows.OnProcessPendingEvents = [&] { windows.Now += c.eventsTake; };
    WaitMilliseconds(windows, c.count);
    EXPECT_EQ(windows.Count("ProcessPendingEvents"), c.passes);
    EXPECT_EQ(windows.Count("Sleep(1)"), c.passes);
    // Count matches by prefix, so this agrees with the check above only if no sleep of another
    // length was made.
    EXPECT_EQ(windows.Count("Sleep"), c.passes);
  }
}

TEST(InputPacer, HoldsTheNextInputToTheMicrosecondAndNeverShort) {
  struct Case {
    std::int64_t alreadyPassed;  // µs since the input was taken
    std::uint32_t pause;
    std::int64_t aheadUs;
    const char* firstPause;  // nullptr: no pause at all
  };
  // The first pause is the whole milliseconds left, less one, and not below zero: 3,700 µs into a
  // 50 ms pause leaves 46,300 µs, so 46 - 1 = 45. With 5,000 µs ahead, a 100 ms pause falls due at
  // 95,000 µs, so an input taken 96,000 µs ago holds nothing back.
  const std::vector<Case> cases = {
      {0, 50, 0, "Pause(49)"},  // a pause can end late: the last millisecond by yielding
      {999, 50, 0, "Pause(48)"},    {3'700, 50, 0, "Pause(45)"},
      {48'500, 50, 0, "Pause(0)"},  {49'999, 50, 0, "Pause(0)"},
      {50'000, 50, 0, nullptr},     {70'000, 50, 0, nullptr},
      {0, 0, 0, nullptr},           {1'500, 500, 0, "Pause(497)"},
      {0, 100, 5'000, "Pause(94)"}, {96'000, 100, 5'000, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.alreadyPassed) + " us, pause " + std::to_string(c.pause) + ", " +
                 std::to_string(c.aheadUs) + " us ahead");
    FakeWindowSystem windows;
    InputPacer pacer(windows);
    const std::int64_t taken = windows.Now;
    pacer.Taken(c.pause);
    windows.Now += c.alreadyPassed;
    pacer.WaitUntilDue(c.aheadUs);
    // Pauses only: a poll's sleep may end a timer tick late.
    EXPECT_EQ(windows.Count("Sleep"), 0);
    const auto pauses = windows.CallsStartingWith({"Pause"});
    if (c.firstPause == nullptr) {
      EXPECT_TRUE(pauses.empty());
      continue;
    }
    ASSERT_FALSE(pauses.empty());
    EXPECT_EQ(pauses.front(), c.firstPause);
    // Never short, and over by less than one yield.
    const std::int64_t over = windows.Now - taken - (std::int64_t{c.pause} * 1000 - c.aheadUs);
    EXPECT_GE(over, 0);
    EXPECT_LT(over, windows.YieldTakes);
  }
}

// A fresh pacer has no input to count from, so its wait returns at once. Lengthen adds to the
// pause already running instead of replacing it: 50 + 100 ms gives 150,000 µs from the input.
TEST(InputPacer, HoldsNothingBeforeTheFirstInputAndLengthensThePauseAfterTheLast) {
  FakeWindowSystem windows;
  InputPacer pacer(windows);
  pacer.WaitUntilDue();
  EXPECT_EQ(windows.Count("Pause"), 0);
  const std::int64_t taken = windows.Now;
  pacer.Taken(50);
  pacer.Lengthen(100);
  pacer.WaitUntilDue();
  EXPECT_GE(windows.Now - taken, 150'000);
  EXPECT_LT(windows.Now - taken, 150'000 + windows.YieldTakes);
}

// The finer timer is raised once, at the first pause of a millisecond or
// more, and the time raising it took is taken out of that pause.
TEST(InputPacer, RaisesTheFinerTimerOnceAndCountsWhatRaisingItTookAsPaused) {
  struct Case {
    const char* name;
    std::int64_t raisingTakes;   // µs
    std::int64_t alreadyPassed;  // µs since the input was taken
    const char* firstPause;
    int raises;
  };
  // The time left has to be worked out after the raise: 3,000 µs off 50,000 leaves 47 ms, so the
  // first pause is 46. At 49,500 µs only 500 µs are left, less than a millisecond, so the timer is
  // not raised for them.
  const std::vector<Case> cases = {
      {"free", 0, 0, "Pause(49)", 1},
      {"3 ms", 3'000, 0, "Pause(46)", 1},
      {"longer than the pause", 60'000, 0, "Pause(0)", 1},
      {"only a yield left", 3'000, 49'500, "Pause(0)", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWindowSystem windows;
    windows.FineTimerTakes = c.raisingTakes;
    InputPacer pacer(windows);
    const std::int64_t taken = windows.Now;
    pacer.Taken(50);
    windows.Now += c.alreadyPassed;
    pacer.WaitUntilDue();
    const auto pauses = windows.CallsStartingWith({"Pause"});
    ASSERT_FALSE(pauses.empty());
    EXPECT_EQ(pauses.front(), c.firstPause);
    EXPECT_EQ(windows.FineTimerRaises, c.raises);
    EXPECT_GE(windows.Now - taken, 50'000);
    // The next pause finds the timer raised already.
    pacer.Taken(50);
    pacer.WaitUntilDue();
    // In the last row this second pause is the first one long enough to raise the timer, so the
    // total is one there too.
    EXPECT_EQ(windows.FineTimerRaises, 1);
  }
}

TEST(WaitMilliseconds, ProcessesEventsBeforeEachSleep) {
  FakeWindowSystem windows;
  WaitMilliseconds(windows, 2);
  EXPECT_EQ(windows.CallsStartingWith({"ProcessPendingEvents", "Sleep"}),
            (std::vector<std::string>{"ProcessPendingEvents()", "Sleep(1)", "ProcessPendingEvents()", "Sleep(1)"}));
}

TEST(ClickAt, PressesAndReleasesThePrimaryButtonThenHoldsTheNextInput) {
  struct Case {
    bool swapped;
    std::int32_t stopStep;
    std::uint32_t pause;
    std::optional<LinkOutcome> result;
    std::vector<std::string> calls;
  };
  // With the buttons swapped, the primary button has to be injected as Right. StopStep 3 is the
  // telephone field, the step this press is for, so the pointer still moves there but the swap
  // setting is not even read.
  const std::vector<Case> cases = {
      {false,
       0,
       100,
       std::nullopt,
       {"SetCursorPos(-5, 7)", "MouseButtonsSwapped() = false", "InjectMouseButton(Left, down, -5, 7)",
        "InjectMouseButton(Left, up, -5, 7)"}},
      {true,
       0,
       0,
       std::nullopt,
       {"SetCursorPos(-5, 7)", "MouseButtonsSwapped() = true", "InjectMouseButton(Right, down, -5, 7)",
        "InjectMouseButton(Right, up, -5, 7)"}},
      {false, 3, 100, LinkOutcome::HaltedAt(LinkStep::TelField), {"SetCursorPos(-5, 7)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.swapped ? "swapped, " : "") + "StopStep " + std::to_string(c.stopStep) + ", pause " +
                 std::to_string(c.pause));
    FakeWindowSystem windows;
    windows.ButtonsSwapped = c.swapped;
    InputPacer pacer(windows);
    EXPECT_EQ(ClickAt(windows, pacer, {{-5, 7}, LinkStep::TelField, c.pause, {}}, c.stopStep), c.result);
    EXPECT_EQ(windows.CallsWithout({"MonotonicMicroseconds", "Sleep", "Pause"}), c.calls);
    if (c.result) continue;
    // The next input waits for the pause; this press did not.
    EXPECT_EQ(windows.Count("Pause"), 0);
    const std::int64_t released = windows.Now;
    pacer.WaitUntilDue();
    EXPECT_GE(windows.Now - released, std::int64_t{c.pause} * 1000);
    EXPECT_LT(windows.Now - released, std::int64_t{c.pause} * 1000 + windows.YieldTakes);
  }
}

TEST(ClickAt, MakesReadyDuringThePauseBeforeItAndPressesAsItEnds) {
  struct Case {
    const char* name;
    std::int32_t stopStep;
    std::optional<LinkFailure> refusal;
    bool waitsForTheEnd;  // returns only once the pause is over
  };
  const std::vector<Case> cases = {
      {"pressed", 0, std::nullopt, true},
      {"halted: ends where it would have pressed", 2, std::nullopt, true},
      {"refused: ends at once", 0, LinkFailure::PointOffTavrino, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWindowSystem windows;
    InputPacer pacer(windows);
    pacer.Taken(100);
    // The earlier input makes the press due 100,000 µs from here. The pointer moves
    // kMakeReadyAheadUs before that, which leaves time for the check, and the button goes down
    // once the due time is reached.
    const std::int64_t due = windows.Now + 100'000;
    std::int64_t checkedAt = 0;
    const Press press{{3, 4}, LinkStep::ClearButton, 100, [&](Point) {
                        checkedAt = windows.Now;
                        return c.refusal;
                      }};
    const auto outcome = ClickAt(windows, pacer, press, c.stopStep);
    EXPECT_EQ(outcome.has_value(), c.stopStep != 0 || c.refusal.has_value());
    const auto moves = windows.Timeline({"SetCursorPos"});
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_GE(moves[0].second, due - kMakeReadyAheadUs);
    EXPECT_LT(moves[0].second, due - kMakeReadyAheadUs + windows.YieldTakes);
    if (c.stopStep == 0) {
      EXPECT_LT(checkedAt, due);
    }
    const auto presses = windows.Timeline({"InjectMouseButton"});
    if (!outcome) {
      ASSERT_EQ(presses.size(), 2u);
      EXPECT_GE(presses[0].second, due);
      EXPECT_LT(presses[0].second, due + windows.YieldTakes);
    } else {
      EXPECT_TRUE(presses.empty());
    }
    // A refusal returns before the due time, as there is no press left to wait for; a halt keeps
    // the timing of a real press.
    EXPECT_EQ(windows.Now >= due, c.waitsForTheEnd);
  }
}

TEST(ClickAt, ARefusedPressPressesNothingAndNamesItsStep) {
  FakeWindowSystem windows;
  InputPacer pacer(windows);
  Point checkedAt{};
  const Press press{{3, 4}, LinkStep::SearchButton, 100, [&](Point at) {
                      checkedAt = at;
                      return std::optional<LinkFailure>(LinkFailure::PointOffTavrino);
                    }};
  const auto outcome = ClickAt(windows, pacer, press, 0);
  EXPECT_EQ(outcome, LinkOutcome::Failed(LinkFailure::PointOffTavrino, {}, LinkStep::SearchButton));
  EXPECT_EQ(checkedAt, (Point{3, 4}));
  EXPECT_EQ(windows.CallsWithout({"MonotonicMicroseconds"}), (std::vector<std::string>{"SetCursorPos(3, 4)"}));
}

TEST(ClickAt, ThePauseCountsFromTheRelease) {
  FakeWindowSystem windows;
  // The release takes 2 ms to be handed over; the pause starts after it.
  int presses = 0;
  // The counter takes in both injections of the click, so only the second, the release, moves the
  // clock. A pause counted from the button going down would end at 100,000 µs instead of 102,000.
  windows.OnInjectMouseButton = [&] { windows.Now += ++presses == 2 ? 2'000 : 0; };
  InputPacer pacer(windows);
  const std::int64_t start = windows.Now;
  ClickAt(windows, pacer, {{0, 0}, LinkStep::ClearButton, 100, {}}, 0);
  pacer.WaitUntilDue();
  EXPECT_GE(windows.Now - start, 102'000);
  EXPECT_LT(windows.Now - start, 102'000 + windows.YieldTakes);
}

}  // namespace
}  // namespace tavrino
