/*
 * Records a link's steps as a list of events and checks that list, first for direct calls, then
 * for waits timed by a scoped object, then for a trace that is switched off. A TimedWait takes the
 * trace and the window system, whose monotonic clock it reads, and adds one Wait event when it is
 * stopped or destroyed, whichever comes first. The fake's Sleep moves that clock, so the durations
 * can be compared exactly.
 */
#include "driver/link_trace.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/fake_window_system.h"

namespace tavrino {
namespace {

// Sets only the kind and the text. The other fields keep their defaults, so comparing whole events
// also catches a recorder that fills in a field not its own.
TraceEvent Event(TraceEvent::Kind kind, std::string what) {
  TraceEvent e;
  e.Type = kind;
  e.What = std::move(what);
  return e;
}

TEST(LinkTrace, KeepsEveryStepInTheOrderTheLinkTookIt) {
  LinkTrace trace;
  trace.Lookup("main window", 0x1001);
  // A lookup that found nothing is still recorded. Its expected event leaves Window at the
  // default, which therefore has to equal kNoWindow.
  trace.Lookup("MDI client", kNoWindow);
  trace.Count("menu windows", 2);
  trace.Rect("search window", WindowRect{330, 40, 850, 310});
  trace.Rect("menu window", std::nullopt);
  trace.PointAt("clear button", {409, 191});
  trace.Wait("main window visible", 12'345);
  trace.Note("character 3 not taken within 5000 ms");

  std::vector<TraceEvent> expected(8);
  expected[0] = Event(TraceEvent::Kind::Lookup, "main window");
  expected[0].Window = 0x1001;
  expected[1] = Event(TraceEvent::Kind::Lookup, "MDI client");
  expected[2] = Event(TraceEvent::Kind::Count, "menu windows");
  expected[2].Value = 2;
  expected[3] = Event(TraceEvent::Kind::Rect, "search window");
  expected[3].Frame = WindowRect{330, 40, 850, 310};
  expected[4] = Event(TraceEvent::Kind::Rect, "menu window");
  expected[5] = Event(TraceEvent::Kind::Point, "clear button");
  expected[5].At = {409, 191};
  expected[6] = Event(TraceEvent::Kind::Wait, "main window visible");
  expected[6].Value = 12'345;
  expected[7] = Event(TraceEvent::Kind::Note, "character 3 not taken within 5000 ms");
  EXPECT_EQ(trace.Events(), expected);
}

TEST(LinkTrace, TimedWaitMeasuresOnTheMonotonicClockOnceWhateverTheWayOut) {
  FakeWindowSystem windows;
  LinkTrace trace;
  {
    TimedWait wait(trace, windows, "settle after maximize");
    windows.Sleep(1000);
  }
  {
    TimedWait wait(trace, windows, "stopped early");
    windows.Sleep(5);
    wait.Stop();
    windows.Sleep(50);  // after Stop: not counted, and not recorded twice
  }
  // Unwinding destroys the wait before the handler runs, so the 7 ms are recorded although the
  // block never reached its end.
  try {
    TimedWait wait(trace, windows, "left by an exception");
    windows.Sleep(7);
    throw std::runtime_error("gone");
  } catch (const std::runtime_error&) {
  }

  // Stops the test if the count is wrong, since the loop below indexes three events.
  ASSERT_EQ(trace.Events().size(), 3u);
  const struct {
    const char* what;
    std::int64_t micros;
  } expected[] = {{"settle after maximize", 1'000'000}, {"stopped early", 5'000}, {"left by an exception", 7'000}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].what);
    EXPECT_EQ(trace.Events()[i].Type, TraceEvent::Kind::Wait);
    EXPECT_EQ(trace.Events()[i].What, expected[i].what);
    EXPECT_EQ(trace.Events()[i].Value, expected[i].micros);
  }
}

// Without a log the link must make exactly the calls it made before: a trace
// that is off keeps nothing and never reads the clock.
TEST(LinkTrace, OffKeepsNothingAndReadsNoClock) {
  FakeWindowSystem windows;
  LinkTrace trace(false);
  trace.Lookup("main window", 0x1001);
  trace.Count("menu windows", 1);
  trace.Rect("menu window", WindowRect{});
  trace.PointAt("menu button", {1, 2});
  trace.Wait("x", 1);
  trace.Note("y");
  {
    // The scoped wait has to ask the trace whether it is on before it reads the clock, at its
    // start as well as at its end.
    TimedWait wait(trace, windows, "settle after maximize");
    windows.Sleep(1000);
  }
  EXPECT_TRUE(trace.Events().empty());
  EXPECT_EQ(windows.Count("MonotonicMicroseconds"), 0);
}

}  // namespace
}  // namespace tavrino
