#include "driver/link.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "driver/link_outcome.h"
#include "driver/messages.h"
#include "driver/top_most_pin.h"
#include "tests/support/fake_tavrino.h"

namespace tavrino {
namespace {

// The clock reads and the sleeps that hold each pause to the microsecond: the
// pauses themselves are pinned down by EachInputWaitsForThePauseAfterTheOneBefore.
const std::vector<std::string> kPacing = {"MonotonicMicroseconds", "Sleep", "Pause"};
// The pacing, and the reads that check Tavrino before the pin and each press
// and the mark of the pin: what remains is what Tavrino receives.
const std::vector<std::string> kPacingAndChecks = {"MonotonicMicroseconds", "Sleep", "Pause", "IsResponding",
                                                   "IsTopMost", "CursorPos", "WindowAtPoint", "WindowExists",
                                                   "IsWindowEnabled", "SetPinMark", "ClearPinMark", "AnswersWithin",
                                                   // Tavrino has handled the press before.
                                                   "WaitForOwnerInputIdle(1, 2000)"};

using Calls = std::vector<std::string>;

TEST(RunLink, FullLinkWithMainMenu) {
  FakeTavrino t;
  auto& windows = t.windows;
  t.Link("03");
  const Calls expected = {
      R"(FindChildWindow(0, "TfrmTavrinoMain", "Tavrino") = 1)",
      R"(FindChildWindow(1, "MDIClient", any) = 2)",
      "Descendants(2)",
      R"(ClassName(3) = "TfrmMenu")",
      R"(ClassName(4) = "TfrmSearch")",
      "SetWindowTopMostAsync(1, true)",
      "SetForegroundWindow(1)",
      "IsMinimized(1) = false",
      "IsMaximized(1) = false",
      "ShowWindowAsync(1, Restore)",
      "WaitForOwnerInputIdle(1, 10000)",
      "IsWindowVisible(1) = true",
      R"(FindChildWindow(2, "TfrmMenu", "Main Menu") = 3)",
      "GetWindowRect(3) = {110, 120, 160, 170}",
      "SetCursorPos(130, 150)",
      "MouseButtonsSwapped() = false",
      "InjectMouseButton(Left, down, 130, 150)",
      "InjectMouseButton(Left, up, 130, 150)",
      R"(FindChildWindow(2, "TfrmSearch", "Customer Search") = 4)",
      "GetWindowRect(4) = {130, 140, 930, 740}",
      "SetCursorPos(170, 190)",
      "MouseButtonsSwapped() = false",
      "InjectMouseButton(Left, down, 170, 190)",
      "InjectMouseButton(Left, up, 170, 190)",
      "SetCursorPos(190, 210)",
      "MouseButtonsSwapped() = false",
      "InjectMouseButton(Left, down, 190, 210)",
      "InjectMouseButton(Left, up, 190, 210)",
      "SendCharacter(4, 48)",
      "SendCharacter(4, 51)",
      "SetCursorPos(210, 230)",
      "MouseButtonsSwapped() = false",
      "InjectMouseButton(Left, down, 210, 230)",
      "InjectMouseButton(Left, up, 210, 230)",
      "SetWindowTopMostAsync(1, false)",
  };
  EXPECT_EQ(windows.CallsWithout(kPacingAndChecks), expected);
  EXPECT_FALSE(windows.Get(t.mainWindow).TopMost);
  EXPECT_EQ(t.outcome.Result, LinkOutcome::Kind::Linked);
}

TEST(RunLink, FullLinkWithSearchScreenUpSkipsTheMenu) {
  FakeTavrino t;
  auto& windows = t.windows;
  t.AddSecondMenuWindow();
  t.Link("7");
  const Calls expected = {
      R"(FindChildWindow(0, "TfrmTavrinoMain", "Tavrino") = 1)",
      R"(FindChildWindow(1, "MDIClient", any) = 2)",
      "Descendants(2)",
      R"(ClassName(3) = "TfrmMenu")",
      R"(ClassName(4) = "TfrmSearch")",
      R"(ClassName(5) = "TfrmMenu")",
      "SetWindowTopMostAsync(1, true)",
      "SetForegroundWindow(1)",
      "IsMinimized(1) = false",
      "IsMaximized(1) = false",
      "ShowWindowAsync(1, Restore)",
      "WaitForOwnerInputIdle(1, 10000)",
      "IsWindowVisible(1) = true",
      R"(FindChildWindow(2, "TfrmSearch", "Customer Search") = 4)",
      "GetWindowRect(4) = {130, 140, 930, 740}",
      "SetCursorPos(170, 190)",
      "MouseButtonsSwapped() = false",
      "InjectMouseButton(Left, down, 170, 190)",
      "InjectMouseButton(Left, up, 170, 190)",
      "SetCursorPos(190, 210)",
      "MouseButtonsSwapped() = false",
      "InjectMouseButton(Left, down, 190, 210)",
      "InjectMouseButton(Left, up, 190, 210)",
      "SendCharacter(4, 55)",
      "SetCursorPos(210, 230)",
      "MouseButtonsSwapped() = false",
      "InjectMouseButton(Left, down, 210, 230)",
      "InjectMouseButton(Left, up, 210, 230)",
      "SetWindowTopMostAsync(1, false)",
  };
  EXPECT_EQ(windows.CallsWithout(kPacingAndChecks), expected);
}

struct FailureCase {
  const char* name;
  std::function<void(FakeTavrino&)> arrange;
  LinkFailure failure;
  const char* message;
  bool pinned;
  int buttonEvents = 0;
};

TEST(RunLink, EachFailureShowsItsMessageAndLeavesTavrinoUnpinned) {
  const std::vector<FailureCase> cases = {
      {"Tavrino not running", [](auto& t) { t.settings.MainClass = "TfrmOther"; }, LinkFailure::TavrinoNotRunning,
       kMessageStartTavrino, false},
      {"empty main caption finds only an empty caption", [](auto& t) { t.settings.MainCaption = ""; },
       LinkFailure::TavrinoNotRunning, kMessageStartTavrino, false},
      {"no MDI client", [](auto& t) { t.windows.Get(t.mdiClient).ClassName = "TPanel"; }, LinkFailure::NoMdiClient,
       kMessageNoMdiClient, false},
      {"no menu window", [](auto& t) { t.windows.Get(t.menuWindow).ClassName = "TfrmOther"; },
       LinkFailure::UnknownMenuState, kMessageUnknownMenuState, false},
      {"three menu windows",
       [](auto& t) {
         t.AddSecondMenuWindow();
         t.AddSecondMenuWindow();
       },
       LinkFailure::UnknownMenuState, kMessageUnknownMenuState, false},
      {"never visible", [](auto& t) { t.windows.Get(t.mainWindow).Visible = false; }, LinkFailure::NotVisible,
       kMessageNotVisible, true},
      {"menu window's caption differs", [](auto& t) { t.settings.MenuCaption = "Other"; }, LinkFailure::MainMenuMissing,
       kMessageOpenMainMenu, true},
      {"menu window only a grandchild", [](auto& t) { t.windows.Get(t.menuWindow).Parent = t.searchWindow; },
       LinkFailure::MainMenuMissing, kMessageOpenMainMenu, true},
      {"menu window's frame unreadable", [](auto& t) { t.windows.Get(t.menuWindow).Rect = std::nullopt; },
       LinkFailure::MainMenuMissing, kMessageOpenMainMenu, true},
      {"search window missing after the menu click", [](auto& t) { t.settings.FindCaption = "Other"; },
       LinkFailure::SearchScreenMissing, kMessageBackToMainMenu, true, 2},
      {"search window missing with two menu windows",
       [](auto& t) {
         t.AddSecondMenuWindow();
         t.settings.FindClass = "TfrmOther";
       },
       LinkFailure::SearchScreenMissing, kMessageBackToMainMenu, true},
      {"search window's frame unreadable", [](auto& t) { t.windows.Get(t.searchWindow).Rect = std::nullopt; },
       LinkFailure::SearchScreenMissing, kMessageBackToMainMenu, true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTavrino t;
    c.arrange(t);
    const LinkOutcome outcome = t.Link();
    ASSERT_TRUE(outcome.IsFailed());
    EXPECT_EQ(outcome.Failure, c.failure);
    EXPECT_EQ(MessageOf(outcome, [](const std::string& text) { return text; }), c.message);
    EXPECT_FALSE(t.windows.Get(t.mainWindow).TopMost);
    if (c.pinned) {
      // The link ends unpinned, so the message comes over a Tavrino the user can get past.
      EXPECT_EQ(t.windows.CallsWithout(kPacingAndChecks).back(), "SetWindowTopMostAsync(1, false)");
      EXPECT_EQ(t.windows.Count("SetWindowTopMostAsync(1, false)"), 1);
      EXPECT_EQ(t.windows.Count("SendCharacter"), 0);
      EXPECT_EQ(t.windows.Count("InjectMouseButton"), c.buttonEvents);
    } else {
      EXPECT_EQ(t.windows.Count("SetWindowTopMost"), 0);
    }
  }
}

TEST(RunLink, AnExceptionFromAnyCallLeavesTavrinoUnpinned) {
  const std::vector<std::string> throwingCalls = {"SetWindowTopMostAsync(1, true)",
                                                  "SetForegroundWindow",
                                                  "IsMinimized",
                                                  "ShowWindow",
                                                  "WaitForOwnerInputIdle(1, 10000)",
                                                  "IsWindowVisible",
                                                  "FindChildWindow(2, \"TfrmMenu\"",
                                                  "GetWindowRect(3)",
                                                  "SetCursorPos(130",
                                                  "MouseButtonsSwapped",
                                                  "InjectMouseButton(Left, up",
                                                  "Pause(494)",
                                                  "FindChildWindow(2, \"TfrmSearch\"",
                                                  "GetWindowRect(4)",
                                                  "SendCharacter",
                                                  "Pause(49)",
                                                  "SetCursorPos(210"};
  for (const auto& call : throwingCalls) {
    SCOPED_TRACE(call);
    FakeTavrino t;
    t.windows.ThrowOn = call;
    EXPECT_THROW(t.Link(), std::runtime_error);
    EXPECT_TRUE(t.windows.ThrowOn.empty()) << "the call was never made";
    EXPECT_FALSE(t.windows.Get(t.mainWindow).TopMost);
    EXPECT_EQ(t.windows.CallsWithout(kPacingAndChecks).back(), "SetWindowTopMostAsync(1, false)");
  }
}

TEST(RunLink, AnExceptionBeforeThePinTouchesNothing) {
  FakeTavrino t;
  auto& windows = t.windows;
  windows.ThrowOn = "Descendants";
  EXPECT_THROW(t.Link(), std::runtime_error);
  EXPECT_EQ(windows.Count("SetWindowTopMost"), 0);
}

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

TEST(RunLink, HaltStepLeavesThePointerOnItsPointWithNothingPressed) {
  struct Case {
    std::int32_t stopStep;
    bool searchScreenUp;  // two menu windows: no menu step
    const char* pointer;  // empty: no halt
    int characters;
  };
  const std::vector<Case> cases = {
      {1, false, "SetCursorPos(130, 150)", 0},
      {2, false, "SetCursorPos(170, 190)", 0},
      {3, false, "SetCursorPos(190, 210)", 0},
      {4, false, "SetCursorPos(210, 230)", 2},
      {2, true, "SetCursorPos(170, 190)", 0},
      {4, true, "SetCursorPos(210, 230)", 2},
      {1, true, "", 2},
      {0, false, "", 2},
      {5, false, "", 2},
      {-1, false, "", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("StopStep " + std::to_string(c.stopStep) + (c.searchScreenUp ? " with two menu windows" : ""));
    FakeTavrino t;
    if (c.searchScreenUp) {
      t.AddSecondMenuWindow();
    }
    t.settings.StopStep = c.stopStep;
    t.Link();
    EXPECT_FALSE(t.outcome.IsFailed());
    EXPECT_EQ(t.outcome.Step, *c.pointer != '\0' ? static_cast<LinkStep>(c.stopStep) : LinkStep::None);
    EXPECT_FALSE(t.windows.Get(t.mainWindow).TopMost);
    EXPECT_EQ(t.windows.Count("SendCharacter"), c.characters);
    if (*c.pointer != '\0') {
      EXPECT_EQ(t.LastCursor(), c.pointer);
      EXPECT_EQ(t.CallsAfterLastCursor(), Calls{"SetWindowTopMostAsync(1, false)"});
    } else {
      EXPECT_EQ(t.LastCursor(), "SetCursorPos(210, 230)");
      EXPECT_EQ(t.windows.Count("InjectMouseButton(Left, up, 210, 230)"), 1);
    }
  }
}

// Only a pause raises the finer system timer (loading its library costs
// 10-25 ms under Wine); before the first press the link only polls, so a link
// halted there starts at what the platform costs.
TEST(RunLink, NothingBeforeTheFirstPressPausesOnlyThePausesAfterAPress) {
  const auto timedPauses = [](const FakeTavrino& t) {
    int count = 0;
    for (const auto& call : t.windows.CallsStartingWith({"Pause"})) count += call != "Pause(0)";
    return count;
  };
  FakeTavrino halted;
  halted.settings.StopStep = 1;
  halted.Link();
  ASSERT_EQ(halted.outcome.Step, LinkStep::MenuButton);
  EXPECT_EQ(timedPauses(halted), 0);

  FakeTavrino full;
  full.Link();
  ASSERT_EQ(full.outcome.Result, LinkOutcome::Kind::Linked);
  EXPECT_GT(timedPauses(full), 0);
}

TEST(RunLink, OffsetsAreAddedToTheFrameAsTheyAre) {
  struct Case {
    Point offset;
    Calls pointer;
  };
  const std::vector<Case> cases = {
      {{0, 0},
       {"SetCursorPos(110, 120)", "SetCursorPos(130, 140)", "SetCursorPos(130, 140)", "SetCursorPos(130, 140)"}},
      // Outside the menu and search windows but still on Tavrino: pressed.
      {{-5, -10},
       {"SetCursorPos(105, 110)", "SetCursorPos(125, 130)", "SetCursorPos(125, 130)", "SetCursorPos(125, 130)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset.X) + ", " + std::to_string(c.offset.Y));
    FakeTavrino t;
    t.settings.MenuButtonPos = t.settings.ClearButtonPos = t.settings.TelPos = t.settings.FindButtonPos = c.offset;
    t.Link();
    EXPECT_EQ(t.windows.CallsStartingWith({"SetCursorPos"}), c.pointer);
    EXPECT_EQ(t.windows.Count("InjectMouseButton"), 8);
  }
}

TEST(RunLink, TypesEachByteAsItsUnsignedCode) {
  FakeTavrino t;
  auto& windows = t.windows;
  t.Link(std::string("0 \x81\x40\xff-", 6));
  EXPECT_EQ(windows.CallsStartingWith({"SendCharacter"}),
            (Calls{"SendCharacter(4, 48)", "SendCharacter(4, 32)", "SendCharacter(4, 129)", "SendCharacter(4, 64)",
                   "SendCharacter(4, 255)", "SendCharacter(4, 45)"}));
}

TEST(RunLink, EmptyNumberTypesNothingAndStillSearches) {
  FakeTavrino t;
  auto& windows = t.windows;
  t.Link("");
  EXPECT_EQ(windows.Count("SendCharacter"), 0);
  // The telephone field's pause and the one before the search button, back to back.
  const auto presses =
      windows.Timeline({"InjectMouseButton(Left, up, 190, 210)", "InjectMouseButton(Left, down, 210, 230)"});
  ASSERT_EQ(presses.size(), 2u);
  EXPECT_GE(presses[1].second - presses[0].second, 200'000);
  EXPECT_LT(presses[1].second - presses[0].second, 200'000 + windows.YieldTakes);
  EXPECT_EQ(windows.Count("InjectMouseButton(Left, up, 210, 230)"), 1);
}

TEST(RunLink, EachInputWaitsForThePauseAfterTheOneBefore) {
  FakeTavrino t;
  auto& windows = t.windows;
  // Each release takes 1 ms to be handed over and each character 3 ms to be
  // handled: the pauses count from there, and are held to within a yield.
  windows.OnInjectMouseButton = [&] { windows.Now += 500; };
  windows.OnSendCharacter = [&] { windows.Now += 3'000; };
  t.Link("031");
  const auto inputs = windows.Timeline({"InjectMouseButton", "SendCharacter"});
  struct Gap {
    const char* after;
    const char* before;
    std::int64_t pauseMs;
  };
  const std::vector<Gap> gaps = {
      {"InjectMouseButton(Left, up, 130, 150)", "InjectMouseButton(Left, down, 170, 190)", 500},
      {"InjectMouseButton(Left, up, 170, 190)", "InjectMouseButton(Left, down, 190, 210)", 100},
      {"InjectMouseButton(Left, up, 190, 210)", "SendCharacter(4, 48)", 100},
      {"SendCharacter(4, 48)", "SendCharacter(4, 51)", 50},
      {"SendCharacter(4, 51)", "SendCharacter(4, 49)", 50},
      {"SendCharacter(4, 49)", "InjectMouseButton(Left, down, 210, 230)", 150},
  };
  ASSERT_EQ(inputs.size(), 11u);
  for (const auto& gap : gaps) {
    SCOPED_TRACE(std::string(gap.after) + " -> " + gap.before);
    const auto at = [&](const char* call) {
      const auto it =
          std::find_if(inputs.begin(), inputs.end(), [&](const auto& input) { return input.first == call; });
      EXPECT_NE(it, inputs.end());
      return it == inputs.end() ? std::int64_t{0} : it->second;
    };
    // A release is taken 0.5 ms after it began, a character 3 ms after.
    const std::int64_t takes = gap.after[0] == 'S' ? 3'000 : 500;
    const std::int64_t gapUs = at(gap.before) - at(gap.after) - takes;
    EXPECT_GE(gapUs, gap.pauseMs * 1000);
    EXPECT_LT(gapUs, gap.pauseMs * 1000 + windows.YieldTakes);
  }
}

TEST(RunLink, SwappedButtonsPressTheRightButtonThatActsAsPrimary) {
  FakeTavrino t;
  auto& windows = t.windows;
  windows.ButtonsSwapped = true;
  t.Link();
  EXPECT_EQ(windows.Count("InjectMouseButton(Right"), 8);
  EXPECT_EQ(windows.Count("InjectMouseButton(Left"), 0);
  EXPECT_EQ(windows.CallsStartingWith({"InjectMouseButton"}).front(), "InjectMouseButton(Right, down, 130, 150)");
}

}  // namespace
}  // namespace tavrino

namespace tavrino {
namespace {

using Calls = std::vector<std::string>;
constexpr std::int64_t kSecondUs = 1'000'000;

// The calls that change something in Tavrino or give it input.
const std::vector<std::string> kChanges = {"SetWindowTopMostAsync", "SetPinMark",   "SetForegroundWindow",
                                           "ShowWindowAsync",       "SetCursorPos", "InjectMouseButton",
                                           "SendCharacter"};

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

// Past the link's deadline nothing more is pressed or typed.
TEST(RunLink, NothingIsPressedOrTypedAfterTheLinksDeadline) {
  const struct {
    const char* name;
    std::function<void(FakeTavrino&)> arrange;
    LinkStep step;
    int buttonEvents;
    int characters;
  } cases[] = {
      {"a menu press Tavrino takes 30 s to hand over",
       [](FakeTavrino& t) { t.windows.OnInjectMouseButton = [&t] { t.windows.Now += 15 * kSecondUs; }; },
       LinkStep::ClearButton, 2, 0},
      {"characters Tavrino takes 3 s each to handle",
       [](FakeTavrino& t) { t.windows.OnSendCharacter = [&t] { t.windows.Now += 3 * kSecondUs; }; }, LinkStep::None, 6,
       10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTavrino t;
    const std::int64_t start = t.windows.Now;
    c.arrange(t);
    const LinkOutcome outcome = t.Link("031234567890");
    EXPECT_EQ(outcome, LinkOutcome::Failed(LinkFailure::NotResponding, "031234567890", c.step));
    EXPECT_EQ(t.windows.Count("InjectMouseButton"), c.buttonEvents);
    EXPECT_EQ(t.windows.Count("SendCharacter"), c.characters);
    const auto inputs = t.windows.Timeline({"InjectMouseButton", "SendCharacter"});
    ASSERT_FALSE(inputs.empty());
    EXPECT_LE(inputs.back().second, start + std::int64_t{kLinkDeadlineMs} * 1000);
    EXPECT_FALSE(t.windows.Get(t.mainWindow).TopMost);
  }
}

}  // namespace
}  // namespace tavrino
