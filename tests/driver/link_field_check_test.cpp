// Checking the field: what the telephone field holds, read back before the
// search press, and the second typing when it differs.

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

// One way the field can behave and what the link must do about it. Each typing starts with one
// press of the clear button, so clearPresses is also the number of typings: 1 when the first was
// accepted or could not be judged, 2 after a retyping.
struct FieldCase {
  const char* name;
  std::function<void(FakeTavrino&)> arrange;
  LinkOutcome::Kind result;
  const char* note;  // what the log says the check found
  int clearPresses;
  // Attempts to read the field, counting those left unanswered; 0 when the check is off or finds
  // no text box.
  int reads;
};

TEST(FieldCheck, ComparesTheFieldWithTheNumberAndTypesOnceMoreWhenItDiffers) {
  const std::vector<FieldCase> cases = {
      {"the field holds the number", [](auto& t) { t.AddSearchControls(); }, LinkOutcome::Kind::Linked,
       "telephone field: matched", 1, 1},
      {"a character lost once",
       [](auto& t) {
         t.AddSearchControls();
         // The loss happens once, so the first typing differs and the second matches: 2 clear
         // presses, 2 reads and 20 characters sent, the lost one included.
         t.windows.LoseCharacter = 2;
       },
       LinkOutcome::Kind::Linked, "telephone field: retyped and matched", 2, 2},
      {"a stray letter once after the third character",
       [](auto& t) {
         t.AddSearchControls();
         // A letter counts as a difference, unlike the hyphen in the separator case below.
         t.windows.StrayKeyAfter = 3;
       },
       LinkOutcome::Kind::Linked, "telephone field: retyped and matched", 2, 2},
      {"a field shorter than the number",
       [](auto& t) {
         t.AddSearchControls();
         // The number has 10 characters and the field keeps 8, so typing again cannot help. The
         // link gives up after the second typing instead of trying a third.
         t.windows.FieldMaxBytes = 8;
       },
       LinkOutcome::Kind::Failed, "telephone field: differed again; search button not pressed", 2, 2},
      {"a stray digit once after the third character",
       [](auto& t) {
         t.AddSearchControls();
         t.windows.StrayKeyAfter = 3;
         t.windows.StrayKey = '5';
       },
       LinkOutcome::Kind::Linked, "telephone field: retyped and matched", 2, 2},
      {"a field that shows the number with separators",
       [](auto& t) {
         t.AddSearchControls();
         // 0312345678 reads back as 03-12345678 and must match at the first read; a strict
         // comparison would retype it and then fail.
         t.windows.FieldFormat = [](const std::string& typed) {
           return typed.size() <= 2 ? typed : typed.substr(0, 2) + "-" + typed.substr(2);
         };
       },
       LinkOutcome::Kind::Linked, "telephone field: matched", 1, 1},
      // Read once more once Tavrino answers, and not searched unread.
      {"a field that does not answer",
       [](auto& t) {
         t.AddSearchControls();
         // A read without an answer says nothing about what the field holds, so it leads to a
         // second read and not to a second typing: 1 clear press, 2 reads.
         t.windows.FieldAnswers = false;
       },
       LinkOutcome::Kind::Failed, "telephone field: not read; search button not pressed", 1, 2},
      {"a field that answers only when read once more",
       [](auto& t) {
         t.AddSearchControls();
         t.windows.FieldSilentReads = 1;
       },
       LinkOutcome::Kind::Linked, "telephone field: matched", 1, 2},
      // The search window itself under the point: its text is its caption.
      {"no control under the telephone point", [](auto&) {}, LinkOutcome::Kind::Linked,
       "telephone field: not verified, no text box at the telephone point", 1, 0},
      {"a control that does not hold typed text",
       [](auto& t) {
         t.AddSearchControls();
         // Not taken for a text box, so nothing is read and the link still searches; the next case
         // has the same control stop it under VERIFY=2.
         t.windows.Get(t.telField).ClassName = "TcxPhoneBox";
       },
       LinkOutcome::Kind::Linked, "telephone field: not verified, no text box at the telephone point", 1, 0},
      {"VERIFY=2 and a control that does not hold typed text",
       [](auto& t) {
         t.AddSearchControls();
         t.windows.Get(t.telField).ClassName = "TcxPhoneBox";
         t.settings.Verify = VerifyMode::Required;
       },
       LinkOutcome::Kind::Failed, "telephone field: no text box to read back; search button not pressed (VERIFY=2)", 1,
       0},
      {"VERIFY=2 and a field that holds the number",
       [](auto& t) {
         t.AddSearchControls();
         t.settings.Verify = VerifyMode::Required;
       },
       LinkOutcome::Kind::Linked, "telephone field: matched", 1, 1},
      {"VERIFY=0 with a field shorter than the number",
       [](auto& t) {
         t.AddSearchControls();
         t.windows.FieldMaxBytes = 8;
         // The same short field fails the link above; with the check off it is not read, and the
         // search goes ahead.
         t.settings.Verify = VerifyMode::Off;
       },
       LinkOutcome::Kind::Linked, "telephone field: not verified (VERIFY=0)", 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTavrino t;
    c.arrange(t);
    LinkTrace trace;
    // RunLink is called directly because the case needs the notes as well as the outcome, and they
    // are left in the trace passed in.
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
  // The step named is the press that was withheld, not the field that was wrong.
  EXPECT_EQ(outcome.Step, LinkStep::SearchButton);
  EXPECT_EQ(Message(outcome),
            "電話番号欄に番号を正しく入力できなかったため、検索ボタンをクリックせずに中止しました。"
            "電話番号 0312345678 の顧客は手動で検索してください。");
  // Unpinned last, the search button never pressed: the field is looked at
  // with the pointer on it, as the very last thing before the press.
  EXPECT_EQ(
      t.windows.CallsWithout({"MonotonicMicroseconds", "Sleep", "Pause", "ClearPinMark", "IsResponding", "IsTopMost"})
          .back(),
      "SetWindowTopMostAsync(1, false)");
  EXPECT_EQ(PressesAt(t.windows, kSearch), 0);
}

// The second typing keeps the pauses of the first: clear, 100 ms, field,
// 100 ms, each character 50 ms after the one before, 100 ms before the search.
TEST(FieldCheck, TheSecondTypingKeepsThePauses) {
  FakeTavrino t;
  t.AddSearchControls();
  t.windows.LoseCharacter = 1;
  t.Link("03");
  // Only releases and characters are taken, so a gap between two presses runs from release to
  // release. The ten events here give nine gaps; the first 150 lies between the last character of
  // the first typing and the second clear press.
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
  // A field that would fail the check: if the check ran before the halt, there would be reads and
  // a second clear press.
  t.windows.FieldMaxBytes = 8;
  t.settings.StopStep = 4;
  const LinkOutcome outcome = t.Link(kNumber);
  EXPECT_EQ(outcome.Result, LinkOutcome::Kind::Halted);
  EXPECT_EQ(outcome.Step, LinkStep::SearchButton);
  EXPECT_EQ(t.windows.Count("ReadText"), 0);
  EXPECT_EQ(PressesAt(t.windows, kClear), 1);
}

// This answer decides whether the field is read back at all. The case of the letters must not
// matter, nor where the word stands: EDIT sits in the middle of WindowsForms10.EDIT.app.0.1 and at
// the end of TMaskEdit.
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

}  // namespace
}  // namespace tavrino
