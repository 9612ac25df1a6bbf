// What keeps a link from opening the wrong customer: the telephone field read
// back before the search press, a press that lands on the window it was
// computed from, and the agent's own input during a link.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "driver/link.h"
#include "driver/link_checks.h"
#include "driver/messages.h"
#include "tests/support/fake_tavrino.h"

namespace tavrino {
namespace {

const std::string kNumber = "0312345678";

std::string Message(const LinkOutcome& outcome) {
  return MessageOf(outcome, [](const std::string& text) { return text; });
}

std::vector<std::string> Notes(const LinkTrace& trace) {
  std::vector<std::string> notes;
  for (const TraceEvent& e : trace.Events()) {
    if (e.Type == TraceEvent::Kind::Note) notes.push_back(e.What);
  }
  return notes;
}

bool HasNote(const LinkTrace& trace, const std::string& note) {
  const auto notes = Notes(trace);
  return std::find(notes.begin(), notes.end(), note) != notes.end();
}

// The presses that reached the button at a point (down events).
int PressesAt(const FakeWindowSystem& windows, Point at) {
  return windows.Count("InjectMouseButton(Left, down, " + std::to_string(at.X) + ", " + std::to_string(at.Y) + ")");
}

constexpr Point kClear{170, 190};
constexpr Point kSearch{210, 230};

struct FieldCase {
  const char* name;
  std::function<void(FakeTavrino&)> arrange;
  LinkOutcome::Kind result;
  const char* note;  // what the log says the check found
  int clearPresses;
  int reads;
};

TEST(FieldCheck, ComparesTheFieldWithTheNumberAndTypesOnceMoreWhenItDiffers) {
  const std::vector<FieldCase> cases = {
      {"the field holds the number", [](auto& t) { t.AddSearchControls(); }, LinkOutcome::Kind::Linked,
       "telephone field: matched", 1, 1},
      {"a character lost once",
       [](auto& t) {
         t.AddSearchControls();
         t.windows.LoseCharacter = 2;
       },
       LinkOutcome::Kind::Linked, "telephone field: retyped and matched", 2, 2},
      {"a stray key once after the third character",
       [](auto& t) {
         t.AddSearchControls();
         t.windows.StrayKeyAfter = 3;
       },
       LinkOutcome::Kind::Linked, "telephone field: retyped and matched", 2, 2},
      {"a field shorter than the number",
       [](auto& t) {
         t.AddSearchControls();
         t.windows.FieldMaxBytes = 8;
       },
       LinkOutcome::Kind::Failed, "telephone field: differed again; search button not pressed", 2, 2},
      {"a field that does not answer",
       [](auto& t) {
         t.AddSearchControls();
         t.windows.FieldAnswers = false;
       },
       LinkOutcome::Kind::Linked, "telephone field: not verified", 1, 1},
      // The search window itself under the point: its text is its caption.
      {"no control under the telephone point", [](auto&) {}, LinkOutcome::Kind::Linked, "telephone field: not verified",
       1, 0},
      {"a control that does not hold typed text",
       [](auto& t) {
         t.AddSearchControls();
         t.windows.Get(t.telField).ClassName = "TButton";
       },
       LinkOutcome::Kind::Linked, "telephone field: not verified", 1, 0},
      {"VERIFY=0 with a field shorter than the number",
       [](auto& t) {
         t.AddSearchControls();
         t.windows.FieldMaxBytes = 8;
         t.settings.Verify = VerifyMode::Off;
       },
       LinkOutcome::Kind::Linked, "telephone field: not verified (VERIFY=0)", 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTavrino t;
    c.arrange(t);
    LinkTrace trace;
    const LinkOutcome outcome = RunLink(t.windows, t.settings, kNumber, trace);
    EXPECT_EQ(outcome.Result, c.result);
    EXPECT_TRUE(HasNote(trace, c.note)) << ::testing::PrintToString(Notes(trace));
    EXPECT_EQ(PressesAt(t.windows, kClear), c.clearPresses);
    EXPECT_EQ(t.windows.Count("ReadText"), c.reads);
    EXPECT_EQ(t.windows.Count("SendCharacter"), 10 * c.clearPresses);
    EXPECT_EQ(PressesAt(t.windows, kSearch), c.result == LinkOutcome::Kind::Linked ? 1 : 0);
    EXPECT_FALSE(t.windows.Get(t.mainWindow).TopMost);
    // The log never holds the field's text, nor the number.
    for (const std::string& note : Notes(trace)) EXPECT_EQ(note.find("0312"), std::string::npos) << note;
  }
}

TEST(FieldCheck, AFieldStillWrongStopsBeforeTheSearchAndNamesTheNumber) {
  FakeTavrino t;
  t.AddSearchControls();
  t.windows.FieldMaxBytes = 8;
  const LinkOutcome outcome = t.Link(kNumber);
  ASSERT_TRUE(outcome.IsFailed());
  EXPECT_EQ(outcome.Failure, LinkFailure::FieldMismatch);
  EXPECT_EQ(outcome.Step, LinkStep::SearchButton);
  EXPECT_EQ(Message(outcome),
            "電話番号欄に番号を正しく入力できなかったため、検索ボタンをクリックせずに中止しました。"
            "電話番号 0312345678 の顧客は手動で検索してください。");
  // Unpinned last, with the pointer never put on the search button.
  EXPECT_EQ(
      t.windows.CallsWithout({"MonotonicMicroseconds", "Sleep", "Pause", "ClearPinMark", "IsResponding", "IsTopMost"})
          .back(),
      "SetWindowTopMostAsync(1, false)");
  EXPECT_EQ(t.windows.Count("SetCursorPos(210, 230)"), 0);
}

// The second typing keeps the pauses of the first: clear, 100 ms, field,
// 100 ms, each character 50 ms after the one before, 100 ms before the search.
TEST(FieldCheck, TheSecondTypingKeepsThePauses) {
  FakeTavrino t;
  t.AddSearchControls();
  t.windows.LoseCharacter = 1;
  t.Link("03");
  const auto timeline = t.windows.Timeline({"InjectMouseButton(Left, up", "SendCharacter"});
  std::vector<std::int64_t> gaps;
  for (std::size_t i = 1; i < timeline.size(); ++i)
    gaps.push_back((timeline[i].second - timeline[i - 1].second) / 1000);
  // Menu; clear, field, 2 characters; clear, field, 2 characters; search
  // (50 ms after the last character and 100 ms more before the search).
  const std::vector<std::int64_t> expected = {500, 100, 100, 50, 150, 100, 100, 50, 150};
  EXPECT_EQ(gaps, expected);
}

TEST(FieldCheck, AHaltAtTheSearchButtonReadsNothing) {
  FakeTavrino t;
  t.AddSearchControls();
  t.windows.FieldMaxBytes = 8;
  t.settings.StopStep = 4;
  const LinkOutcome outcome = t.Link(kNumber);
  EXPECT_EQ(outcome.Result, LinkOutcome::Kind::Halted);
  EXPECT_EQ(outcome.Step, LinkStep::SearchButton);
  EXPECT_EQ(t.windows.Count("ReadText"), 0);
  EXPECT_EQ(PressesAt(t.windows, kClear), 1);
}

TEST(HoldsTypedText, EditBoxesOfEveryToolkitButNotButtonsOrLabels) {
  const struct {
    const char* className;
    bool holds;
  } cases[] = {
      {"Edit", true},
      {"EDIT", true},
      {"TEdit", true},
      {"TMaskEdit", true},
      {"RichEdit20A", true},
      {"ThunderRT6TextBox", true},
      {"WindowsForms10.EDIT.app.0.1", true},
      {"TMemo", true},
      {"Button", false},
      {"TButton", false},
      {"Static", false},
      {"TPanel", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.className);
    EXPECT_EQ(HoldsTypedText(c.className), c.holds);
  }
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

TEST(AgentInput, InputDuringTheLinkStopsItBeforeItsNextPressOrCharacter) {
  const struct {
    const char* name;
    std::function<void(FakeTavrino&)> arrange;
    LinkStep stoppedBefore;
    int presses;
    int characters;
  } cases[] = {
      {"a key held while the number is typed",
       [](auto& t) {
         t.windows.OnSendCharacter = [&t] {
           if (t.windows.Count("SendCharacter") == 5) {
             t.windows.LastInput = t.windows.TickCount();
             t.windows.HeldDownPolls = 1000;
           }
         };
       },
       LinkStep::None, 3, 5},
      {"the mouse moved while the search screen opens",
       [](auto& t) {
         t.windows.OnInjectMouseButton = [&t] {
           if (t.windows.Count("InjectMouseButton") == 2) {
             t.windows.SetCursorPos(5, 5);
             t.windows.LastInput = t.windows.TickCount() + 300;
           }
         };
       },
       LinkStep::ClearButton, 1, 0},
      {"a key tapped long after the link's last press",
       [](auto& t) {
         t.windows.OnSendCharacter = [&t] {
           if (t.windows.Count("SendCharacter") == 2) t.windows.LastInput = t.windows.TickCount() + 2000;
         };
       },
       LinkStep::None, 3, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTavrino t;
    c.arrange(t);
    const LinkOutcome outcome = t.Link(kNumber);
    ASSERT_TRUE(outcome.IsFailed());
    EXPECT_EQ(outcome.Failure, LinkFailure::AgentInput);
    EXPECT_EQ(outcome.Step, c.stoppedBefore);
    EXPECT_EQ(Message(outcome),
              "連携中にキーボードかマウスが操作されたため、連携を中止しました。"
              "電話番号 0312345678 の顧客は手動で検索してください。");
    EXPECT_EQ(t.windows.Count("InjectMouseButton(Left, down"), c.presses);
    EXPECT_EQ(t.windows.Count("SendCharacter"), c.characters);
    EXPECT_FALSE(t.windows.Get(t.mainWindow).TopMost);
  }
}

// The link's own pointer moves and presses count as input too, some of them
// a few milliseconds late (the echo of a move under Wine): they stop nothing.
TEST(AgentInput, TheLinksOwnInputAndItsEchoStopNothing) {
  FakeTavrino t;
  t.windows.OnInjectMouseButton = [&t] { t.windows.LastInput = t.windows.TickCount() + 3; };
  EXPECT_EQ(t.Link(kNumber).Result, LinkOutcome::Kind::Linked);
}

// A loaded Tavrino under Wine handles the echo of the link's pointer move late,
// even putting the pointer back on the link's point before: with nothing held
// and the pointer on one of the link's points, that stops nothing.
TEST(AgentInput, ALateEchoOfTheLinksOwnPointerMoveStopsNothing) {
  FakeTavrino t;
  std::optional<std::pair<std::int32_t, std::int32_t>> firstPoint;
  t.windows.OnInjectMouseButton = [&t, &firstPoint] {
    const auto at = t.windows.CursorPos();
    if (!firstPoint) firstPoint = std::pair{at->X, at->Y};
    if (t.windows.Count("InjectMouseButton") == 4) {
      t.windows.SetCursorPos(firstPoint->first, firstPoint->second);
      t.windows.LastInput = t.windows.TickCount() + 600;
    }
  };
  EXPECT_EQ(t.Link(kNumber).Result, LinkOutcome::Kind::Linked);
}

// The Enter key or the button that answered the prompt is still down as the
// link starts: its release comes before the first press and is not the agent's.
TEST(AgentInput, TheFirstPressWaitsForTheAnswersKeyToComeUp) {
  FakeTavrino t;
  t.windows.HeldDownPolls = 8;
  EXPECT_EQ(t.Link(kNumber).Result, LinkOutcome::Kind::Linked);
  FakeTavrino quick;
  quick.Link(kNumber);
  const auto firstPress = [](const FakeTavrino& f) { return f.windows.Timeline({"InjectMouseButton"}).front().second; };
  EXPECT_GE(firstPress(t) - firstPress(quick), 70'000);
}

}  // namespace
}  // namespace tavrino
