// Finding Tavrino and readying its main window: the lookups, the wait for a
// Tavrino that does not answer, the checks before the pin, the pin and its
// mark, the show state and the visibility.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "driver/link.h"
#include "driver/link_checks.h"
#include "driver/link_outcome.h"
#include "driver/messages.h"
#include "driver/top_most_pin.h"
#include "tests/driver/link_test_calls.h"
#include "tests/support/fake_tavrino.h"

namespace tavrino {
namespace {

using namespace link_test;

TEST(RunLink, MenuCountDecidesWhetherTheLinkGoesOn) {
  struct Case {
    const char* name;
    std::function<void(FakeTavrino&)> arrange;
    bool goesOn;
  };
  const std::vector<Case> cases = {
      {"0: class differs in case only", [](auto& t) { t.windows.Get(t.menuWindow).ClassName = "TFRMMENU"; }, false},
      {"0: empty MenuClass", [](auto& t) { t.settings.MenuClass = ""; }, false},
      {"1", [](auto&) {}, true},
      {"2: one of them a grandchild", [](auto& t) { t.windows.Add(t.searchWindow, "TfrmMenu", "Nested", {}); }, true},
      {"3: the third a great-grandchild",
       [](auto& t) {
         t.AddSecondMenuWindow();
         const auto panel = t.windows.Add(t.searchWindow, "TPanel", "", {});
         t.windows.Add(panel, "TfrmMenu", "Deep", {});
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTavrino t;
    c.arrange(t);
    t.Link();
    EXPECT_EQ(t.outcome.IsFailed(), !c.goesOn);
    EXPECT_EQ(t.windows.Count("SetWindowTopMostAsync(1, true)"), c.goesOn ? 1 : 0);
  }
}

// A copy of Tavrino's window in another program, in front of the real one.
TEST(RunLink, LinksTheRealTavrinoPastAnotherProgramsWindowWithItsTexts) {
  for (const bool processSet : {true, false}) {
    SCOPED_TRACE(processSet ? "PROCESS=Tavrino.exe" : "no PROCESS, the impostor at low integrity");
    FakeTavrino t;
    t.AddSearchControls();
    const WindowHandle impostor = t.windows.Add(kNoWindow, "TfrmTavrinoMain", "Tavrino", {1150, 0, 1280, 100});
    t.windows.Get(impostor).ZOrder = -1;
    t.windows.Get(impostor).ProcessId = 77;
    if (processSet) {
      t.settings.Process = "Tavrino.exe";
      t.windows.Get(impostor).ProcessName = "TavrinoDemo.exe";
    } else {
      t.windows.Get(impostor).Integrity = 0x1000;
    }
    EXPECT_EQ(t.Link("0312345678"), LinkOutcome::Linked());
    const std::string mine = "(" + std::to_string(impostor) + ",";
    const std::string alone = "(" + std::to_string(impostor) + ")";
    for (const std::string& call :
         t.windows.CallsStartingWith({"SetWindowTopMostAsync", "SetForegroundWindow", "ShowWindowAsync"})) {
      EXPECT_EQ(call.find(mine), std::string::npos) << call;
      EXPECT_EQ(call.find(alone), std::string::npos) << call;
    }
    EXPECT_EQ(t.windows.Count("SetWindowTopMostAsync(" + std::to_string(t.mainWindow) + ", true)"), 1);
  }
}

// A fault before the pin: nothing is pinned, clicked or typed.
TEST(RunLink, RefusesBeforeThePinWhenInputWouldBeLostOrTavrinoDoesNotAnswer) {
  const struct {
    const char* name;
    std::function<void(FakeTavrino&)> arrange;
    std::string telNo;
    LinkFailure failure;
  } cases[] = {
      {"a Tab in the number", [](FakeTavrino&) {}, "03\t12", LinkFailure::NumberRefused},
      {"65 bytes", [](FakeTavrino&) {}, std::string(65, '0'), LinkFailure::NumberRefused},
      {"Tavrino at a higher integrity level", [](FakeTavrino& t) { t.windows.TargetIntegrity = 0x3000; }, "03",
       LinkFailure::HigherIntegrity},
      {"a locked screen", [](FakeTavrino& t) { t.windows.InputDesktopOurs = false; }, "03",
       LinkFailure::InputDesktopElsewhere},
      {"Tavrino frozen", [](FakeTavrino& t) { t.windows.Responding = false; }, "03", LinkFailure::NotResponding},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTavrino t;
    c.arrange(t);
    const LinkOutcome outcome = t.Link(c.telNo);
    EXPECT_EQ(outcome, LinkOutcome::Failed(c.failure, c.telNo));
    for (const char* change : {"SetWindowTopMost", "SetPinMark", "SetForegroundWindow", "ShowWindow", "SetCursorPos",
                               "InjectMouseButton", "SendCharacter"}) {
      EXPECT_EQ(t.windows.Count(change), 0) << change;
    }
  }
}

TEST(RunLink, ChecksThatCannotBeMadeCountAsPassed) {
  FakeTavrino t;
  t.windows.TargetIntegrity = std::nullopt;
  t.windows.InputDesktopOurs = std::nullopt;
  EXPECT_EQ(t.Link(), LinkOutcome::Linked());
  // A Tavrino at medium level takes the input of an elevated link.
  FakeTavrino lower;
  lower.windows.TargetIntegrity = 0x2000;
  lower.windows.OwnIntegrityLevel = 0x3000;
  EXPECT_EQ(lower.Link(), LinkOutcome::Linked());
}

// Before anything is touched the link waits for a Tavrino that does not
// answer, however long Windows has called it hung, up to its bound.
TEST(RunLink, WaitsBeforeThePinForATavrinoThatDoesNotAnswerUpToItsBound) {
  const struct {
    const char* name;
    std::uint32_t answerWaitMs;
    std::int64_t answersAfterUs;  // < 0: never
    bool linked;
    std::int64_t waitedUs;
  } cases[] = {
      {"busy 6 s with a slow search", kAnswerWaitLimitMs, 6 * kSecondUs, true, 6 * kSecondUs},
      {"frozen 7 s, hung for Windows since 5 s", kAnswerWaitLimitMs, 7 * kSecondUs, true, 7 * kSecondUs},
      {"never answers", kAnswerWaitLimitMs, -1, false, 30 * kSecondUs},
      {"what is left of the turn is shorter", 4000, 7 * kSecondUs, false, 4 * kSecondUs},
      {"no time left of the turn: one short ask", 0, 7 * kSecondUs, false, 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTavrino t;
    auto& windows = t.windows;
    const std::int64_t start = windows.Now;
    windows.Responding = false;
    if (c.answersAfterUs >= 0) windows.AnswersAgainAt = start + c.answersAfterUs;
    LinkTrace off(false);
    const LinkOutcome outcome = RunLink(windows, t.settings, "03", off, c.answerWaitMs);
    EXPECT_EQ(outcome.Result, c.linked ? LinkOutcome::Kind::Linked : LinkOutcome::Kind::Failed);
    const auto changes = windows.Timeline(kChanges);
    if (c.linked) {
      ASSERT_FALSE(changes.empty());
      EXPECT_EQ(changes.front(), std::make_pair(std::string("SetPinMark(1, 100)"), start + c.waitedUs));
      EXPECT_EQ(windows.Count("InjectMouseButton"), 8);
      // This program's own events flowed between the asks.
      EXPECT_GE(windows.Count("ProcessPendingEvents"), 2);
    } else {
      EXPECT_EQ(outcome, LinkOutcome::Failed(LinkFailure::NotResponding, "03"));
      EXPECT_TRUE(changes.empty());
      EXPECT_GE(windows.Now - start, c.waitedUs);
      EXPECT_LT(windows.Now - start, c.waitedUs + kAnswerAskMs * 1000);
    }
  }
}

// The search press of the link before is still in Tavrino's queue when the
// next call asks: Tavrino answers first, then takes the press and searches
// for 6 s. The call waits that out before it touches anything.
TEST(RunLink, ASearchPressStillQueuedIsWaitedOutBeforeThePin) {
  FakeTavrino t;
  const std::int64_t start = t.windows.Now;
  t.windows.OnCall = [&t, searched = false](const std::string& call) mutable {
    if (!searched && call.starts_with("WaitForOwnerInputIdle")) {
      searched = true;
      t.windows.Responding = false;
      t.windows.AnswersAgainAt = t.windows.Now + 6'000'000;
    }
  };
  EXPECT_EQ(t.Link("03"), LinkOutcome::Linked());
  const auto pin = t.windows.Timeline({"SetPinMark"});
  ASSERT_EQ(pin.size(), 1u);
  EXPECT_GE(pin[0].second, start + 6'000'000);
}

// Pin, show state and release are asked without waiting for Tavrino and
// watched for: a Tavrino that starts a long job just after it answered holds
// the link for the bound, never longer, and nothing is pressed.
TEST(RunLink, ATavrinoThatStopsAnsweringAtThePinOrTheShowIsNotWaitedForBeyondTheBound) {
  const struct {
    const char* hangsAt;
    bool maximized;
    std::int64_t heldUs;  // from the hang to the end of the link
    LinkStep step;
  } cases[] = {
      {"SetWindowTopMostAsync(1, true)", false, std::int64_t{kPinSettleMs + kPinConfirmMs} * 1000, LinkStep::None},
      // The settle after a maximise is kept; the check before the first press
      // finds Tavrino not answering.
      {"ShowWindowAsync(1, ShowMaximized)", true, 1000 * 1000, LinkStep::MenuButton},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hangsAt);
    FakeTavrino t;
    auto& windows = t.windows;
    windows.Get(t.mainWindow).Maximized = c.maximized;
    std::optional<std::int64_t> hungAt;
    windows.OnCall = [&](const std::string& call) {
      if (call == c.hangsAt) {
        windows.Responding = false;
        hungAt = windows.Now;
      }
    };
    const LinkOutcome outcome = t.Link("03");
    EXPECT_EQ(outcome, LinkOutcome::Failed(LinkFailure::NotResponding, "03", c.step));
    ASSERT_TRUE(hungAt);
    EXPECT_GE(windows.Now - *hungAt, c.heldUs);
    EXPECT_LT(windows.Now - *hungAt, c.heldUs + 100'000);
    EXPECT_EQ(windows.Count("InjectMouseButton"), 0);
    EXPECT_EQ(windows.Count("SendCharacter"), 0);
    // The release is asked for, and done in its turn once Tavrino wakes.
    EXPECT_EQ(windows.CallsStartingWith({"SetWindowTopMostAsync"}),
              (Calls{"SetWindowTopMostAsync(1, true)", "SetWindowTopMostAsync(1, false)"}));
    windows.Responding = true;
    EXPECT_FALSE(windows.IsTopMost(t.mainWindow));
    EXPECT_FALSE(windows.Get(t.mainWindow).PinMark);
  }
}

TEST(RunLink, TheMarkOfThePinLivesExactlyAsLongAsThePin) {
  FakeTavrino t;
  t.Link();
  const Calls pinning = t.windows.CallsStartingWith({"SetPinMark", "ClearPinMark", "SetWindowTopMost"});
  EXPECT_EQ(pinning, (Calls{"SetPinMark(1, 100)", "SetWindowTopMostAsync(1, true)", "SetWindowTopMostAsync(1, false)",
                            "ClearPinMark(1)"}));
}

// A crash of this launch releases the pin from the moment the mark stands
// until it is gone; a pin the user keeps, or one a sweep releases, is never
// the crash guard's.
TEST(RunLink, TheCrashGuardKnowsThePinWheneverItsMarkStands) {
  struct Case {
    const char* name;
    std::string throwOn;  // "": the link runs through
    bool keptOnTopByItsUser;
    bool guardedAtThePresses;
  };
  const Case cases[] = {
      {"a whole link", "", false, true},
      {"the pin fails half-way", "SetWindowTopMostAsync(1, true)", false, false},
      {"a call throws mid-link", "SendCharacter", false, true},
      {"kept on top by its user", "", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTavrino t;
    t.windows.Get(t.mainWindow).TopMost = c.keptOnTopByItsUser;
    t.windows.ThrowOn = c.throwOn;
    bool guardedAtAPress = false;
    t.windows.OnCall = [&](const std::string& call) {
      if (t.windows.Get(t.mainWindow).PinMark) {
        ASSERT_EQ(t.windows.GuardedPin, std::optional(t.mainWindow)) << call;
      }
      if (call.starts_with("InjectMouseButton")) guardedAtAPress = t.windows.GuardedPin.has_value();
    };
    try {
      t.Link();
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(t.windows.GuardedPin.has_value());
    EXPECT_FALSE(t.windows.Get(t.mainWindow).PinMark.has_value());
    EXPECT_EQ(guardedAtAPress, c.guardedAtThePresses);
  }
  FakeWindowSystem windows;
  const WindowHandle stale = windows.Add(kNoWindow, "TfrmTavrinoMain", "Tavrino");
  windows.Get(stale).PinMark = LaunchId{31, 1};
  ReleaseStalePins(windows, [](const LaunchId&) { return Liveness::Dead; });
  EXPECT_FALSE(windows.Get(stale).PinMark.has_value());
  EXPECT_FALSE(windows.GuardedPin.has_value());
}

// Raised over other programs' top-most windows all the same, but neither
// marked nor released: it stays as its user set it.
TEST(RunLink, ATavrinoKeptOnTopByItsUserIsRaisedAndStaysOnTop) {
  FakeTavrino t;
  t.windows.Get(t.mainWindow).TopMost = true;
  EXPECT_EQ(t.Link(), LinkOutcome::Linked());
  EXPECT_TRUE(t.windows.Get(t.mainWindow).TopMost);
  EXPECT_EQ(t.windows.CallsStartingWith({"SetWindowTopMost", "SetPinMark", "ClearPinMark"}),
            Calls{"SetWindowTopMostAsync(1, true)"});
  EXPECT_EQ(t.windows.Count("InjectMouseButton"), 8);
}

// The link before released its pin without waiting, and Tavrino does it just
// after it answers: that pin is not taken for the user's setting.
TEST(RunLink, APinStillBeingReleasedByTheLinkBeforeIsNotTakenForTheUsersSetting) {
  FakeTavrino t;
  t.windows.Get(t.mainWindow).TopMost = true;
  t.windows.OnCall = [&t, done = false](const std::string& call) mutable {
    if (!done && call == "IsTopMost(1) = true") {
      done = true;
      t.windows.Get(t.mainWindow).TopMost = false;
    }
  };
  EXPECT_EQ(t.Link(), LinkOutcome::Linked());
  EXPECT_EQ(t.windows.CallsStartingWith({"SetWindowTopMost", "SetPinMark", "ClearPinMark"}),
            (Calls{"SetPinMark(1, 100)", "SetWindowTopMostAsync(1, true)", "SetWindowTopMostAsync(1, false)",
                   "ClearPinMark(1)"}));
  EXPECT_FALSE(t.windows.Get(t.mainWindow).TopMost);
}

// Wine keeps a main window whose box is up out of the top-most band: Tavrino
// has had the pin and answers, so the link goes on to the check before the
// first press, which sees the box, instead of calling Tavrino frozen.
TEST(RunLink, APinTavrinoAnswersButDoesNotTakeLeavesTheDecisionToThePressChecks) {
  FakeTavrino t;
  t.windows.Get(t.mainWindow).KeptOutOfTopMost = true;
  t.windows.Get(t.mainWindow).Enabled = false;
  const std::int64_t start = t.windows.Now;
  EXPECT_EQ(t.Link("0312"), LinkOutcome::Failed(LinkFailure::ScreenChanged, "0312", LinkStep::MenuButton));
  EXPECT_EQ(t.windows.Count("InjectMouseButton"), 0);
  EXPECT_LT(t.windows.Now - start, 1'000'000);
}

// A launch killed while it linked left Tavrino top-most with its mark, after
// the sweep at this launch's start: that is no setting of Tavrino's user.
TEST(TopMostPin, APinLeftByALaunchThatIsGoneIsReleasedAsStale) {
  const struct {
    const char* name;
    std::optional<Liveness> maker;  // nullopt: no test of the maker's life
    bool released;
  } cases[] = {
      {"its maker is gone", Liveness::Dead, true},
      {"its maker still runs", Liveness::Alive, false},
      {"its maker's life cannot be told", Liveness::Unknown, false},
      {"nothing tells the maker's life", std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTavrino t;
    t.windows.Get(t.mainWindow).TopMost = true;
    t.windows.Get(t.mainWindow).PinMark = LaunchId{55, 9};
    LivenessFunction liveness;
    if (c.maker) {
      liveness = [&](const LaunchId& launch) {
        EXPECT_EQ(launch, (LaunchId{55, 9}));
        return *c.maker;
      };
    }
    {
      TopMostPin pin(t.windows, t.mainWindow, liveness);
      EXPECT_TRUE(pin.WaitUntilHandled(kPinConfirmMs));
      EXPECT_TRUE(t.windows.Get(t.mainWindow).TopMost);
    }
    EXPECT_EQ(t.windows.Get(t.mainWindow).TopMost, !c.released);
    EXPECT_EQ(t.windows.Get(t.mainWindow).PinMark.has_value(), !c.released);
  }
}

TEST(ReleaseStalePins, ReleasesOnlyPinsWhoseMakerCertainlyEndedWithoutWaiting) {
  FakeWindowSystem windows;
  struct Case {
    const char* name;
    LaunchId maker;
    bool released;
  };
  // The launch that just took the turn, the one that just handed it on and is
  // still ending, and one that may be pinning right now: each is alive, or
  // cannot be told apart from alive, and keeps its pin.
  const Case cases[] = {
      {"maker ended", {31, 1}, true},           {"maker's id reused by a later process", {77, 1}, true},
      {"maker holds the turn", {77, 2}, false}, {"maker handed the turn on and is still ending", {78, 2}, false},
      {"maker cannot be told", {79, 2}, false},
  };
  const auto liveness = [](const LaunchId& id) {
    if (id.ProcessId == 79) return Liveness::Unknown;
    return id.ProcessStart == 2 ? Liveness::Alive : Liveness::Dead;
  };
  std::vector<WindowHandle> marked;
  for (const auto& c : cases) {
    marked.push_back(windows.Add(kNoWindow, "TfrmTavrinoMain", c.name));
    windows.Get(marked.back()).TopMost = true;
    windows.Get(marked.back()).PinMark = c.maker;
  }
  const auto unmarked = windows.Add(kNoWindow, "TfrmClock", "Clock");
  windows.Get(unmarked).TopMost = true;

  ReleaseStalePins(windows, liveness);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(windows.Get(marked[i]).TopMost, !cases[i].released);
    EXPECT_EQ(windows.Get(marked[i]).PinMark.has_value(), !cases[i].released);
  }
  EXPECT_TRUE(windows.Get(unmarked).TopMost);
  EXPECT_EQ(windows.Count("SetWindowTopMost("), 0);
}

TEST(RunLink, MinimisedOrMaximisedComesBackMaximisedAfterASecond) {
  struct Case {
    bool minimized;
    bool maximized;
    const char* command;
    int oneMsSleeps;
  };
  for (const Case c : {Case{true, false, "ShowWindowAsync(1, ShowMaximized)", 1000},
                       Case{false, true, "ShowWindowAsync(1, ShowMaximized)", 1000},
                       Case{false, false, "ShowWindowAsync(1, Restore)", 0}}) {
    SCOPED_TRACE(c.command + std::string(c.minimized ? " from minimised" : c.maximized ? " from maximised" : ""));
    FakeTavrino t;
    t.windows.Get(t.mainWindow).Minimized = c.minimized;
    t.windows.Get(t.mainWindow).Maximized = c.maximized;
    t.Link();
    EXPECT_EQ(t.windows.CallsStartingWith({"ShowWindow"}), Calls{c.command});
    EXPECT_EQ(t.windows.Count("Sleep(1)"), c.oneMsSleeps);
    EXPECT_EQ(t.windows.Count("InjectMouseButton"), 8);
  }
}

TEST(RunLink, GivesUpAfterFiveHundredVisibilityTests) {
  FakeTavrino t;
  auto& windows = t.windows;
  windows.Get(t.mainWindow).Visible = false;
  t.Link();
  EXPECT_EQ(windows.Count("IsWindowVisible"), 500);
  EXPECT_EQ(windows.Count("Sleep(1)"), 499 * 10);
  const auto calls = windows.CallsWithout({"IsResponding", "ClearPinMark", "IsTopMost"});
  for (std::size_t i = 0, tests = 0; i < calls.size(); ++i) {
    if (calls[i].starts_with("IsWindowVisible") && tests++ > 0) {
      // Each wait of 10 ms is followed by one more pass of events before the next test.
      ASSERT_EQ(calls[i - 1], "ProcessPendingEvents()") << "before test " << tests;
      ASSERT_TRUE(calls[i - 2].starts_with("MonotonicMicroseconds")) << "before test " << tests;
      ASSERT_EQ(calls[i - 3], "Sleep(1)") << "before test " << tests;
    }
  }
  const auto changes = windows.CallsWithout(kPacingAndChecks);
  EXPECT_EQ(Calls(changes.end() - 2, changes.end()),
            (Calls{"IsWindowVisible(1) = false", "SetWindowTopMostAsync(1, false)"}));
  EXPECT_EQ(t.outcome.Failure, LinkFailure::NotVisible);
}

TEST(RunLink, GoesOnOnceTavrinoTurnsVisible) {
  FakeTavrino t;
  auto& windows = t.windows;
  windows.Get(t.mainWindow).Visible = false;
  windows.Get(t.mainWindow).VisibleFromTest = 3;
  t.Link();
  EXPECT_EQ(windows.Count("IsWindowVisible"), 3);
  EXPECT_EQ(windows.Count("Sleep(1)"), 2 * 10);
  EXPECT_EQ(windows.Count("SendCharacter"), 2);
  EXPECT_EQ(t.outcome.Result, LinkOutcome::Kind::Linked);
}

}  // namespace
}  // namespace tavrino
