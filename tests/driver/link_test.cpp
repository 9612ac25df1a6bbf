// The whole link: the calls it makes from the first lookup to the search
// press, its endings, its halts, and the pauses between its inputs.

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

// With one menu window the link has to open the search screen itself, so the menu press comes
// first: corner 110, 120 plus offset 20, 30 gives 130, 150. The search window is looked up only
// after that press, and its frame is read once for all three of its points. The number "03" goes
// out as characters 48 and 51, between the press on the field and the press on the search button.
// The whole record is compared, so an added, dropped or reordered call fails here.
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
  // Checks the window's resulting state as well as the recorded call.
  EXPECT_FALSE(windows.Get(t.mainWindow).TopMost);
  EXPECT_EQ(t.outcome.Result, LinkOutcome::Kind::Linked);
}

// One way to fail. The arrange function spoils a fresh fake before the link runs, and the
// remaining fields say what must be seen afterwards.
struct FailureCase {
  const char* name;
  std::function<void(FakeTavrino&)> arrange;
  LinkFailure failure;
  const char* message;
  // True when the failure comes after the pin, so that the link has something to undo.
  bool pinned;
  // Downs and ups are counted separately: 2 means that the menu press was made before the link
  // failed.
  int buttonEvents = 0;
};

// The cases follow the link's own order. Up to the count of menu windows nothing has been pinned
// and Tavrino's topmost state must not be touched at all; from the visibility check on, the link
// must unpin exactly once, as its last act. One menu window or two are states the link knows,
// while none or three end it before the pin.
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
         // Two more beside the one the fake starts with make three.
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
         // Two menu windows skip the menu step, so this case expects no button events, where the
         // same missing search window after a menu press expects 2.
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
    // The function passed in hands each text back unchanged, so the result can be compared with
    // the message constant directly.
    EXPECT_EQ(MessageOf(outcome, [](const std::string& text) { return text; }), c.message);
    EXPECT_FALSE(t.windows.Get(t.mainWindow).TopMost);
    if (c.pinned) {
      // The link ends unpinned, so the message comes over a Tavrino the user can get past.
      EXPECT_EQ(t.windows.CallsWithout(kPacingAndChecks).back(), "SetWindowTopMostAsync(1, false)");
      EXPECT_EQ(t.windows.Count("SetWindowTopMostAsync(1, false)"), 1);
      EXPECT_EQ(t.windows.Count("SendCharacter"), 0);
      EXPECT_EQ(t.windows.Count("InjectMouseButton"), c.buttonEvents);
    } else {
      // The name without arguments matches both the pin and the unpin, so neither may have been
      // called.
      EXPECT_EQ(t.windows.Count("SetWindowTopMost"), 0);
    }
  }
}

// The entries run from the pin call itself to the move onto the search button, so the unpin has to
// be assured before the pin is even attempted. An entry is the beginning of a call as recorded.
// Those with arguments pick out one call among several of the same name, such as the lookup of the
// menu window rather than that of the search window.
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
    // The exception must also reach the caller: unpinning may not swallow it.
    EXPECT_THROW(t.Link(), std::runtime_error);
    // The fake empties ThrowOn when it throws. An entry that no longer matches any call, say after
    // a pause changes its length, fails here instead of passing unnoticed.
    EXPECT_TRUE(t.windows.ThrowOn.empty()) << "the call was never made";
    EXPECT_FALSE(t.windows.Get(t.mainWindow).TopMost);
    EXPECT_EQ(t.windows.CallsWithout(kPacingAndChecks).back(), "SetWindowTopMostAsync(1, false)");
  }
}

TEST(RunLink, AnExceptionBeforeThePinTouchesNothing) {
  FakeTavrino t;
  auto& windows = t.windows;
  // The descendants are listed after the two window lookups and before the pin, so there is
  // nothing to undo and an unpin would be a change of its own.
  windows.ThrowOn = "Descendants";
  EXPECT_THROW(t.Link(), std::runtime_error);
  EXPECT_EQ(windows.Count("SetWindowTopMost"), 0);
}

// StopStep counts the presses: 1 menu, 2 clear, 3 telephone field, 4 search. A halt moves the
// pointer to that step's point and ends there, with the earlier steps fully done: at 4 both
// characters have been typed, at 3 none. A step that is not taken cannot halt the link, so 1 with
// two menu windows runs to the end, as do 0, 5 and -1.
TEST(RunLink, HaltStepLeavesThePointerOnItsPointWithNothingPressed) {
  struct Case {
    std::int32_t stopStep;
    bool searchScreenUp;  // two menu windows: no menu step
    const char* pointer;  // empty: no halt
    // The number that Link() uses by default has two characters, so 2 means that typing was
    // completed.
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
    // The cast relies on the values of LinkStep being the step numbers of the setting. A link that
    // ran through reports None.
    EXPECT_EQ(t.outcome.Step, *c.pointer != '\0' ? static_cast<LinkStep>(c.stopStep) : LinkStep::None);
    EXPECT_FALSE(t.windows.Get(t.mainWindow).TopMost);
    EXPECT_EQ(t.windows.Count("SendCharacter"), c.characters);
    if (*c.pointer != '\0') {
      EXPECT_EQ(t.LastCursor(), c.pointer);
      // After the pointer's last move only the unpin may follow, which rules out a press at that
      // point.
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
  // Pause(0) asks for no time, so it adds 0 to the count and a pause of another length adds 1.
  const auto timedPauses = [](const FakeTavrino& t) {
    int count = 0;
    for (const auto& call : t.windows.CallsStartingWith({"Pause"})) count += call != "Pause(0)";
    return count;
  };
  FakeTavrino halted;
  halted.settings.StopStep = 1;
  halted.Link();
  // Makes sure the link got as far as the menu button; had it ended earlier, a count of zero would
  // prove nothing.
  ASSERT_EQ(halted.outcome.Step, LinkStep::MenuButton);
  EXPECT_EQ(timedPauses(halted), 0);

  // The counterpart: a full link must show timed pauses, or the zero above could come from a
  // counter that matches nothing.
  FakeTavrino full;
  full.Link();
  ASSERT_EQ(full.outcome.Result, LinkOutcome::Kind::Linked);
  EXPECT_GT(timedPauses(full), 0);
}

TEST(RunLink, EachInputWaitsForThePauseAfterTheOneBefore) {
  FakeTavrino t;
  auto& windows = t.windows;
  // Each release takes 1 ms to be handed over and each character 3 ms to be
  // handled: the pauses count from there, and are held to within a yield.
  windows.OnInjectMouseButton = [&] { windows.Now += 500; };
  windows.OnSendCharacter = [&] { windows.Now += 3'000; };
  // Three different digits keep each recorded input unique, which the search by text below depends
  // on.
  t.Link("031");
  const auto inputs = windows.Timeline({"InjectMouseButton", "SendCharacter"});
  struct Gap {
    const char* after;
    const char* before;
    std::int64_t pauseMs;
  };
  // The last gap is the 50 ms that follow a character plus the 100 ms before the search press.
  const std::vector<Gap> gaps = {
      {"InjectMouseButton(Left, up, 130, 150)", "InjectMouseButton(Left, down, 170, 190)", 500},
      {"InjectMouseButton(Left, up, 170, 190)", "InjectMouseButton(Left, down, 190, 210)", 100},
      {"InjectMouseButton(Left, up, 190, 210)", "SendCharacter(4, 48)", 100},
      {"SendCharacter(4, 48)", "SendCharacter(4, 51)", 50},
      {"SendCharacter(4, 51)", "SendCharacter(4, 49)", 50},
      {"SendCharacter(4, 49)", "InjectMouseButton(Left, down, 210, 230)", 150},
  };
  // Four presses of two events each, and three characters.
  ASSERT_EQ(inputs.size(), 11u);
  for (const auto& gap : gaps) {
    SCOPED_TRACE(std::string(gap.after) + " -> " + gap.before);
    // Gives the time in microseconds at which the named input began. A lambda that returns a value
    // cannot use ASSERT, so a missing input is reported and counted as time 0.
    const auto at = [&](const char* call) {
      const auto it =
          std::find_if(inputs.begin(), inputs.end(), [&](const auto& input) { return input.first == call; });
      EXPECT_NE(it, inputs.end());
      return it == inputs.end() ? std::int64_t{0} : it->second;
    };
    // A release is taken 0.5 ms after it began, a character 3 ms after.
    const std::int64_t takes = gap.after[0] == 'S' ? 3'000 : 500;
    // Takes off the time the earlier input itself needed. A release begun at 0 is done at 500 us;
    // with a pause of 500 ms the next press may begin at 500,500 us, which leaves exactly 500,000.
    // Starting earlier fails, and so does starting a full yield or more too late.
    const std::int64_t gapUs = at(gap.before) - at(gap.after) - takes;
    EXPECT_GE(gapUs, gap.pauseMs * 1000);
    EXPECT_LT(gapUs, gap.pauseMs * 1000 + windows.YieldTakes);
  }
}

}  // namespace
}  // namespace tavrino
