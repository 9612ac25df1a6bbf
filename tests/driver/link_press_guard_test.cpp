// The press guard every press goes through: the checks before a press, the
// pointer read back, a window of Tavrino's own over the point, the deadline.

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

// A pointer that reads back off once (a late move of the press before) is put
// on the point again and the press is made; one that stays off is refused.
TEST(RunLink, APointerReadOffIsPutOnThePointOnceMore) {
  for (const bool staysOff : {false, true}) {
    SCOPED_TRACE(staysOff ? "stays off" : "off once");
    FakeTavrino t;
    t.windows.CursorReadsOffBy = {40, 0};
    // Read off the first time after the pointer was put on the point.
    bool placed = false;
    t.windows.OnCall = [&t, &placed, staysOff](const std::string& call) {
      if (call.starts_with("SetCursorPos")) placed = true;
      if (!staysOff && placed && call.starts_with("CursorPos")) t.windows.CursorReadsOffBy = {};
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

// A customer record left open from the last call, as an MDI child in front
// of the main menu, over the menu button.
WindowHandle AddRecordOverMenuButton(FakeTavrino& t, int zOrder = -1) {
  const WindowHandle record = t.windows.Add(t.mdiClient, "TfrmRecord", "Record", {115, 140, 150, 165});
  t.windows.Get(record).ZOrder = zOrder;
  return record;
}

TEST(PressTarget, AWindowOfTavrinosOwnOverThePointIsSentBehindFirst) {
  FakeTavrino t;
  AddRecordOverMenuButton(t);
  LinkTrace trace;
  const LinkOutcome outcome = RunLink(t.windows, t.settings, kNumber, trace);
  EXPECT_EQ(outcome.Result, LinkOutcome::Kind::Linked);
  const auto calls = t.windows.CallsStartingWith({"BringToFrontOfMdi", "InjectMouseButton(Left, down, 130, 150)"});
  const std::vector<std::string> expected = {"BringToFrontOfMdi(2, 3, 1000)",
                                             "InjectMouseButton(Left, down, 130, 150)"};
  EXPECT_EQ(calls, expected);
  EXPECT_TRUE(HasNote(trace, "another window of Tavrino's own lies over the point: bringing its window to the front"));
}

// A form that keeps itself in front of its siblings stays over the point.
TEST(PressTarget, StillCoveredStopsBeforeThePressAndNamesTheNumber) {
  FakeTavrino t;
  AddRecordOverMenuButton(t, -1000);
  const LinkOutcome outcome = t.Link(kNumber);
  ASSERT_TRUE(outcome.IsFailed());
  EXPECT_EQ(outcome.Failure, LinkFailure::CoveredByTavrino);
  EXPECT_EQ(outcome.Step, LinkStep::MenuButton);
  EXPECT_EQ(Message(outcome),
            "メインメニューのボタンの上にタヴリノの別の画面が重なっているため、クリックせずに中止しました。"
            "電話番号 0312345678 の顧客は手動で検索してください。");
  EXPECT_EQ(t.windows.Count("BringToFrontOfMdi"), 1);
  EXPECT_EQ(t.windows.Count("InjectMouseButton"), 0);
  EXPECT_FALSE(t.windows.Get(t.mainWindow).TopMost);
}

// Outside the frame of the window it was computed from, a press may land on
// any window of Tavrino's, as it always could.
TEST(PressTarget, APointOutsideItsWindowsFrameKeepsTheOldRule) {
  FakeTavrino t;
  // The clear button's offset points below the search screen, onto a record.
  t.settings.ClearButtonPos = {40, 650};
  const WindowHandle record = t.windows.Add(t.mdiClient, "TfrmRecord", "Record", {130, 780, 600, 840});
  t.windows.Get(record).ZOrder = -1;
  EXPECT_EQ(t.Link(kNumber).Result, LinkOutcome::Kind::Linked);
  EXPECT_EQ(t.windows.Count("BringToFrontOfMdi"), 0);
  EXPECT_EQ(PressesAt(t.windows, {170, 790}), 1);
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
