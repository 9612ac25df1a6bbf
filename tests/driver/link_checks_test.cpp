#include "driver/link_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "driver/actions.h"
#include "driver/messages.h"
#include "driver/top_most_pin.h"
#include "tests/support/fake_tavrino.h"

namespace tavrino {
namespace {

using Calls = std::vector<std::string>;

std::string Identity(const std::string& text) { return text; }

TEST(IsRefusedNumber, OnlyControlCharactersAndOverlongNumbersAreRefused) {
  const struct {
    std::string telNo;
    bool refused;
  } cases[] = {
      {"0312345678", false},
      {"+81 3-1234-5678", false},
      {"\x82\x4f"
       "312",
       false},  // a full-width digit: bytes above 127 are typed
      {"abc", false},
      {"", false},
      {std::string(64, '1'), false},
      {std::string(65, '1'), true},
      {"0312\t5678", true},
      {"0312345678\r\n", true},
      {std::string("03\0"
                   "1",
                   4),
       true},
      {"03\x7f", true},
      {"\x16"
       "0312",
       true},  // Ctrl+V
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(VisibleNumber(c.telNo));
    EXPECT_EQ(IsRefusedNumber(c.telNo), c.refused);
  }
}

TEST(MessageOf, NamesTheNumberAsReceivedAndTheStep) {
  EXPECT_EQ(MessageOf(LinkOutcome::Failed(LinkFailure::NumberRefused, "03\t12\x7f"), Identity),
            "電話番号「03<09>12<7F>」は入力できない文字を含むか、長すぎます。電話システムの設定を確認してください。");
  EXPECT_EQ(
      MessageOf(LinkOutcome::Failed(LinkFailure::PointOffTavrino, "0312", LinkStep::SearchButton), Identity),
      "検索ボタンの位置にタヴリノが表示されていないため、クリックせずに中止しました。電話番号 0312 の顧客は手動で検索してください。");
  // The number goes through the conversion from the system's code page.
  EXPECT_EQ(MessageOf(LinkOutcome::Failed(LinkFailure::TurnTimedOut, "0312"),
                      [](const std::string& text) { return "[" + text + "]"; }),
            "前の連携が終わらないため、連携を中止しました。電話番号 [0312] の顧客は手動で検索してください。");
  // The original messages name nothing and stay as they are.
  EXPECT_EQ(MessageOf(LinkOutcome::Failed(LinkFailure::NotVisible, "0312"), Identity), kMessageNotVisible);
  EXPECT_EQ(MessageOf(LinkOutcome::HaltedAt(LinkStep::TelField), Identity), "");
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

// Just before each press: what the press would hit, and whether Tavrino answers.
TEST(RunLink, APressThatWouldNotLandOnTavrinoIsNotMade) {
  const struct {
    const char* name;
    std::function<void(FakeTavrino&)> arrange;
    LinkFailure failure;
    LinkStep step;
    int pressesMade;
  } cases[] = {
      {"menu button offset off the screen",
       [](FakeTavrino& t) {
         t.settings.MenuButtonPos = {-500, 0};
       },
       LinkFailure::PointOffTavrino, LinkStep::MenuButton, 0},
      {"search button offset outside Tavrino",
       [](FakeTavrino& t) {
         t.settings.FindButtonPos = {1200, 30};
       },
       LinkFailure::PointOffTavrino, LinkStep::SearchButton, 3},
      {"another program's window over the telephone field",
       [](FakeTavrino& t) {
         const auto clock = t.windows.Add(kNoWindow, "TClock", "Clock", {180, 200, 220, 220});
         t.windows.Get(clock).ProcessId = 77;
         t.windows.InFront[{190, 210}] = clock;
       },
       LinkFailure::PointOffTavrino, LinkStep::TelField, 2},
      {"a box of Tavrino's own disables it", [](FakeTavrino& t) { t.windows.Get(t.mainWindow).Enabled = false; },
       LinkFailure::ScreenChanged, LinkStep::MenuButton, 0},
      {"the search screen closes after the clear click",
       [](FakeTavrino& t) {
         t.windows.OnInjectMouseButton = [&t, n = 0]() mutable {
           if (++n == 4) t.windows.Get(t.searchWindow).Destroyed = true;
         };
       },
       LinkFailure::ScreenChanged, LinkStep::TelField, 2},
      {"Tavrino itself closes after the menu click",
       [](FakeTavrino& t) {
         t.windows.OnInjectMouseButton = [&t, n = 0]() mutable {
           if (++n == 2) t.windows.Get(t.mainWindow).Destroyed = true;
         };
       },
       LinkFailure::ScreenChanged, LinkStep::ClearButton, 1},
      {"Tavrino stops answering after the menu click",
       [](FakeTavrino& t) {
         t.windows.OnInjectMouseButton = [&t, n = 0]() mutable {
           if (++n == 2) t.windows.Responding = false;
         };
       },
       LinkFailure::NotResponding, LinkStep::ClearButton, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTavrino t;
    c.arrange(t);
    const LinkOutcome outcome = t.Link("0312");
    EXPECT_EQ(outcome, LinkOutcome::Failed(c.failure, "0312", c.step));
    EXPECT_EQ(t.windows.Count("InjectMouseButton"), 2 * c.pressesMade);
    // Released without waiting: a Tavrino that stopped answering does it as it wakes.
    EXPECT_EQ(t.windows.Count("SetWindowTopMostAsync(1, false)"), 1);
    t.windows.Responding = true;
    EXPECT_FALSE(t.windows.IsTopMost(t.mainWindow));
    EXPECT_FALSE(t.windows.Get(t.mainWindow).PinMark);
  }
}

TEST(RunLink, TavrinoIsAskedOnceBeforeEachPressWithinTheLastMillisecondsOfThePause) {
  FakeTavrino t;
  t.Link("03");
  const auto events = t.windows.Timeline({"AnswersWithin", "IsResponding", "InjectMouseButton(Left, down"});
  Calls names;
  for (const auto& [call, at] : events) names.push_back(call.substr(0, call.find('(')));
  // Before anything is touched (waiting as long as it takes), again once
  // Tavrino has handled the input before, then before each of the four
  // presses (not waiting for a Tavrino Windows calls hung).
  const Calls expected = {"AnswersWithin", "AnswersWithin",     "IsResponding", "InjectMouseButton",
                          "IsResponding",  "InjectMouseButton", "IsResponding", "InjectMouseButton",
                          "IsResponding",  "InjectMouseButton"};
  ASSERT_EQ(names, expected);
  for (const std::size_t asked : {2, 4, 6, 8}) {
    EXPECT_LE(events[asked + 1].second - events[asked].second, kMakeReadyAheadUs) << "press " << asked / 2;
  }

  // A link that halts at the clear button asks nothing after the menu press.
  FakeTavrino halted;
  halted.settings.StopStep = 2;
  halted.Link("03");
  EXPECT_EQ(halted.windows.Count("IsResponding"), 1);
}

TEST(RunLink, TavrinoThatStopsAnsweringWhileTypedIsLeftWithoutWaitingForIt) {
  FakeTavrino t;
  t.windows.CharactersBeforeHang = 2;
  const LinkOutcome outcome = t.Link("0312");
  EXPECT_EQ(outcome, LinkOutcome::Failed(LinkFailure::StoppedResponding, "0312"));
  EXPECT_EQ(t.windows.CallsStartingWith({"SendCharacter"}),
            (Calls{"SendCharacter(4, 48)", "SendCharacter(4, 51)", "SendCharacter(4, 49) timed out"}));
  // Nothing pressed after the freeze, and the pin released without waiting.
  EXPECT_EQ(t.windows.Count("InjectMouseButton"), 6);
  const auto calls = t.windows.Calls();
  const auto release = std::find(calls.begin(), calls.end(), "SetWindowTopMostAsync(1, false)");
  ASSERT_NE(release, calls.end());
  EXPECT_EQ(Calls(release + 1, calls.end()), Calls{"ClearPinMark(1)"});
  EXPECT_TRUE(MessageMustStayOnTop(outcome));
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

}  // namespace
}  // namespace tavrino

namespace tavrino {
namespace {

// The window a press would reach is asked for where the pointer really is;
// any window of Tavrino's own process takes the press, another program's
// never does.
TEST(RunLink, APressGoesWhereThePointerIsOntoAnyWindowOfTavrinosOwn) {
  const struct {
    const char* name;
    Point readsOffBy;
    std::uint32_t frontProcess;  // 0: nothing in front of the telephone field
    Point frontAt;
    bool linked;
  } cases[] = {
      {"read back where it was put", {0, 0}, 0, {}, true},
      {"read back two pixels off (display scaling)", {2, -2}, 0, {}, true},
      {"read back three pixels off", {3, 0}, 0, {}, false},
      // Below the search screen, on Tavrino's main window (a window of its own
      // over a point inside the search screen is the covered-window check's).
      {"a tool window of Tavrino's own over the clear button's point", {0, 0}, 4242, {150, 800}, true},
      {"another program's window over the clear button's point", {0, 0}, 77, {150, 800}, false},
      // The pointer reads a pixel off, onto another program's window beside the point.
      {"another program's window under the pointer, not the point", {1, 1}, 77, {191, 211}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTavrino t;
    t.windows.CursorReadsOffBy = c.readsOffBy;
    t.settings.ClearButtonPos = {20, 660};
    if (c.frontProcess != 0) {
      const auto front = t.windows.Add(kNoWindow, "TFloating", "", {140, 790, 160, 810});
      t.windows.Get(front).ProcessId = c.frontProcess;
      t.windows.InFront[{c.frontAt.X, c.frontAt.Y}] = front;
    }
    const LinkOutcome outcome = t.Link("03");
    if (c.linked) {
      EXPECT_EQ(outcome, LinkOutcome::Linked());
      EXPECT_EQ(t.windows.Count("InjectMouseButton"), 8);
    } else {
      ASSERT_TRUE(outcome.IsFailed());
      EXPECT_EQ(outcome.Failure, LinkFailure::PointOffTavrino);
      EXPECT_EQ(t.windows.Count("SendCharacter"), 0);
    }
  }
}

}  // namespace
}  // namespace tavrino

namespace tavrino {
namespace {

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

}  // namespace
}  // namespace tavrino

namespace tavrino {
namespace {

// On a loaded machine Tavrino may handle a press only after the pause behind
// it: the checks before the next press see what that press set off.
TEST(RunLink, ThePressBeforeIsHandledBeforeTheNextPressIsChecked) {
  FakeTavrino t;
  bool clearPressed = false;
  t.windows.OnCall = [&](const std::string& call) {
    if (call == "InjectMouseButton(Left, up, 170, 190)") clearPressed = true;
    // The clear button closes the search screen, handled once Tavrino gets to it.
    if (clearPressed && call.starts_with("WaitForOwnerInputIdle")) t.windows.Get(t.searchWindow).Destroyed = true;
  };
  EXPECT_EQ(t.Link("0312"), LinkOutcome::Failed(LinkFailure::ScreenChanged, "0312", LinkStep::TelField));
  EXPECT_EQ(t.windows.Count("InjectMouseButton"), 4);
  EXPECT_EQ(t.windows.Count("SendCharacter"), 0);
}

}  // namespace
}  // namespace tavrino

namespace tavrino {
namespace {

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

}  // namespace
}  // namespace tavrino

namespace tavrino {
namespace {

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

}  // namespace
}  // namespace tavrino

namespace tavrino {
namespace {

// A pointer that reads back off once (a late move of the press before) is put
// on the point again and the press is made; one that stays off is refused.
TEST(RunLink, APointerReadOffIsPutOnThePointOnceMore) {
  for (const bool staysOff : {false, true}) {
    SCOPED_TRACE(staysOff ? "stays off" : "off once");
    FakeTavrino t;
    t.windows.CursorReadsOffBy = {40, 0};
    t.windows.OnCall = [&t, staysOff](const std::string& call) {
      if (!staysOff && call.starts_with("CursorPos")) t.windows.CursorReadsOffBy = {};
    };
    const LinkOutcome outcome = t.Link("03");
    if (staysOff) {
      EXPECT_EQ(outcome, LinkOutcome::Failed(LinkFailure::PointOffTavrino, "03", LinkStep::MenuButton));
      EXPECT_EQ(t.windows.Count("SetCursorPos(130, 150)"), 2);
      EXPECT_EQ(t.windows.Count("InjectMouseButton"), 0);
    } else {
      EXPECT_EQ(outcome, LinkOutcome::Linked());
      EXPECT_EQ(t.windows.Count("SetCursorPos(130, 150)"), 2);
      EXPECT_EQ(t.windows.Count("InjectMouseButton"), 8);
    }
  }
}

}  // namespace
}  // namespace tavrino

namespace tavrino {
namespace {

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

}  // namespace
}  // namespace tavrino

namespace tavrino {
namespace {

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

}  // namespace
}  // namespace tavrino
