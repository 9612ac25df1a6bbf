#include "driver/actions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fake_window_system.h"

namespace tavrino {
namespace {

TEST(WaitMilliseconds, PassesUntilTheMonotonicDeadline) {
  struct Case {
    const char* name;
    std::int64_t count;
    std::int64_t start;
    std::int64_t eventsTake;  // ms each pass of events takes
    int passes;
  };
  const std::vector<Case> cases = {
      {"zero returns at once", 0, 1'000'000, 0, 0},
      {"negative returns at once", -5, 1'000'000, 0, 0},
      {"one", 1, 1'000'000, 0, 1},
      {"ten", 10, 1'000'000, 0, 10},
      {"time spent on events counts", 1000, 1'000'000, 299, 4},
      {"a clock read near zero", 3, 0, 0, 3},
      {"a clock read far from zero", 3, 9'000'000'000'000, 0, 3},
      {"a count beyond 32 bits", (std::int64_t{1} << 32) + 5, 1'000'000, std::int64_t{1} << 30, 5},
      {"a deadline beyond the clock's range", std::numeric_limits<std::int64_t>::max(),
       std::numeric_limits<std::int64_t>::max() - 2, 0, 2},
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
    ClickResult result;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {false, 0, 100, ClickResult::Clicked,
       {"SetCursorPos(-5, 7)", "MouseButtonsSwapped() = false", "InjectMouseButton(Left, down, -5, 7)",
        "InjectMouseButton(Left, up, -5, 7)", "Sleep(100)"}},
      {true, 0, 0, ClickResult::Clicked,
       {"SetCursorPos(-5, 7)", "MouseButtonsSwapped() = true", "InjectMouseButton(Right, down, -5, 7)",
        "InjectMouseButton(Right, up, -5, 7)"}},
      {false, 3, 100, ClickResult::Halted, {"SetCursorPos(-5, 7)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.swapped ? "swapped, " : "") + "StopStep " + std::to_string(c.stopStep) + ", pause " +
                 std::to_string(c.pause));
    FakeWindowSystem windows;
    windows.ButtonsSwapped = c.swapped;
    EXPECT_EQ(ClickAt(windows, {-5, 7}, 3, c.stopStep, c.pause), c.result);
    EXPECT_EQ(windows.Calls(), c.calls);
  }
}

}  // namespace
}  // namespace tavrino
