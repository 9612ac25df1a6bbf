#include "driver/actions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "fake_window_system.h"

namespace tavrino {
namespace {

TEST(WaitMilliseconds, PassesUntilTheMonotonicDeadline) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  struct Case {
    const char* name;
    std::int64_t count;
    std::int64_t start;       // µs
    std::int64_t eventsTake;  // µs each pass of events takes
    int passes;
  };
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
    EXPECT_EQ(windows.Count("Sleep"), c.passes);
  }
}

TEST(PauseSince, CountsFromTheGivenMomentToTheMicrosecondAndIsNeverShort) {
  struct Case {
    std::int64_t alreadyPassed;  // µs since the moment the pause counts from
    std::uint32_t pause;
    const char* firstSleep;  // nullptr: no sleep at all
  };
  const std::vector<Case> cases = {
      {0, 50, "Sleep(50)"},
      {999, 50, "Sleep(49)"},
      {3'700, 50, "Sleep(46)"},  // then the last 0.3 ms by yielding
      {49'999, 50, "Sleep(0)"},
      {50'000, 50, nullptr},
      {70'000, 50, nullptr},
      {0, 0, nullptr},
      {1'500, 500, "Sleep(498)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.alreadyPassed) + " us, pause " + std::to_string(c.pause));
    FakeWindowSystem windows;
    const std::int64_t since = windows.Now;
    windows.Now += c.alreadyPassed;
    PauseSince(windows, since, c.pause);
    const auto sleeps = windows.CallsStartingWith({"Sleep"});
    if (c.firstSleep == nullptr) {
      EXPECT_TRUE(sleeps.empty());
      continue;
    }
    ASSERT_FALSE(sleeps.empty());
    EXPECT_EQ(sleeps.front(), c.firstSleep);
    // Never short, and over by less than one yield.
    const std::int64_t over = windows.Now - since - std::int64_t{c.pause} * 1000;
    EXPECT_GE(over, 0);
    EXPECT_LT(over, windows.YieldTakes);
  }
}

TEST(WaitMilliseconds, ProcessesEventsBeforeEachSleep) {
  FakeWindowSystem windows;
  WaitMilliseconds(windows, 2);
  EXPECT_EQ(windows.CallsStartingWith({"ProcessPendingEvents", "Sleep"}),
            (std::vector<std::string>{"ProcessPendingEvents()", "Sleep(1)", "ProcessPendingEvents()", "Sleep(1)"}));
}

TEST(ClickAt, PressesAndReleasesThePrimaryButtonThenPauses) {
  struct Case {
    bool swapped;
    std::int32_t stopStep;
    std::uint32_t pause;
    std::optional<LinkOutcome> result;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {false, 0, 100, std::nullopt,
       {"SetCursorPos(-5, 7)", "MouseButtonsSwapped() = false", "InjectMouseButton(Left, down, -5, 7)",
        "InjectMouseButton(Left, up, -5, 7)", "Sleep(100)"}},
      {true, 0, 0, std::nullopt,
       {"SetCursorPos(-5, 7)", "MouseButtonsSwapped() = true", "InjectMouseButton(Right, down, -5, 7)",
        "InjectMouseButton(Right, up, -5, 7)"}},
      {false, 3, 100, LinkOutcome::HaltedAt(LinkStep::TelField), {"SetCursorPos(-5, 7)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.swapped ? "swapped, " : "") + "StopStep " + std::to_string(c.stopStep) + ", pause " +
                 std::to_string(c.pause));
    FakeWindowSystem windows;
    windows.ButtonsSwapped = c.swapped;
    EXPECT_EQ(ClickAt(windows, {-5, 7}, LinkStep::TelField, c.stopStep, c.pause), c.result);
    EXPECT_EQ(windows.CallsWithout({"MonotonicMicroseconds", "Sleep(0)"}), c.calls);
  }
}

TEST(ClickAt, ARefusedPressPressesNothingAndNamesItsStep) {
  FakeWindowSystem windows;
  Point checkedAt{};
  const auto outcome = ClickAt(windows, {3, 4}, LinkStep::SearchButton, 0, 100, [&](Point at) {
    checkedAt = at;
    return std::optional<LinkFailure>(LinkFailure::PointOffTavrino);
  });
  EXPECT_EQ(outcome, LinkOutcome::Failed(LinkFailure::PointOffTavrino, {}, LinkStep::SearchButton));
  EXPECT_EQ(checkedAt, (Point{3, 4}));
  EXPECT_EQ(windows.Calls(), (std::vector<std::string>{"SetCursorPos(3, 4)"}));
}

TEST(ClickAt, ThePauseCountsFromTheRelease) {
  FakeWindowSystem windows;
  // The release takes 2 ms to be handed over; the pause starts after it.
  int presses = 0;
  windows.OnInjectMouseButton = [&] { windows.Now += ++presses == 2 ? 2'000 : 0; };
  const std::int64_t start = windows.Now;
  ClickAt(windows, {0, 0}, LinkStep::ClearButton, 0, 100);
  EXPECT_EQ(windows.Now - start, 102'000);
}

}  // namespace
}  // namespace tavrino
