// The control under each press's point compared with [CONTROLS] before the
// press: a Tavrino whose layout moved presses nothing it was not calibrated on.

#include "driver/control_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "driver/link.h"
#include "driver/messages.h"
#include "tests/support/fake_tavrino.h"

namespace tavrino {
namespace {

struct TextCase {
  const char* expected;
  const char* found;
  bool same;
};

// The whole text has to match, so "Buttons" and "TButton" both differ from "Button". An empty
// expected text equals only an empty one here; that an empty key sets no condition is decided in
// CompareControlAt.
TEST(SameWindowText, LetterCaseAsideForAsciiOnly) {
  const TextCase cases[] = {
      {"Button", "Button", true},
      {"Button", "BUTTON", true},
      {"TButton", "tbutton", true},
      {"Button", "Buttons", false},
      {"Button", "TButton", false},
      {"検索(&F)", "検索(&F)", true},
      {"検索(&F)", "削除(&D)", false},
      // ア (83 41) and ヂ (83 61) differ only where a folded trail byte would
      // make them one.
      {"\x83\x41", "\x83\x61", false},
      {"Search", "search", true},
      {"", "", true},
      {"", "Button", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.expected) + " / " + c.found);
    EXPECT_EQ(SameWindowText(c.expected, c.found), c.same);
  }
}

TEST(ExpectedControlAt, EachPointHasItsKeysAndTheFieldNoText) {
  // Seven distinct values in field order, so a step that read another step's key would show. The
  // telephone field has a class key alone.
  const ControlSettings c{"MB", "MT", "CB", "CT", "TC", "FB", "FT"};
  EXPECT_EQ(ExpectedControlAt(c, LinkStep::MenuButton).ClassName, "MB");
  EXPECT_EQ(ExpectedControlAt(c, LinkStep::MenuButton).Text, "MT");
  EXPECT_EQ(ExpectedControlAt(c, LinkStep::ClearButton).ClassName, "CB");
  EXPECT_EQ(ExpectedControlAt(c, LinkStep::ClearButton).Text, "CT");
  EXPECT_EQ(ExpectedControlAt(c, LinkStep::TelField).ClassName, "TC");
  EXPECT_EQ(ExpectedControlAt(c, LinkStep::TelField).Text, "");
  EXPECT_EQ(ExpectedControlAt(c, LinkStep::SearchButton).ClassName, "FB");
  EXPECT_EQ(ExpectedControlAt(c, LinkStep::SearchButton).Text, "FT");
  // With no keys set the expectation counts as unchecked, which lets a link run without
  // [CONTROLS].
  EXPECT_FALSE(ExpectedControlAt(ControlSettings{}, LinkStep::SearchButton).Checked());
}

struct CompareCase {
  const char* name;
  ExpectedControl expected;
  Point at;
  ControlMatch match;
};

// The class is judged before the caption. An empty key is skipped, and with both empty nothing is
// compared. The search screen is the source here: a point on one of its controls finds that
// control, a point on bare screen finds the screen itself.
TEST(CompareControlAt, TheDeepestWindowOfTheSourceAtThePoint) {
  FakeTavrino t;
  t.AddSearchControls();
  const Point onSearch{210, 230};
  const Point onBareScreen{600, 600};
  // Beyond the search screen's frame: a TButton expected here is reported as a differing class,
  // not as a result of its own.
  const Point outside{50, 30};
  const CompareCase cases[] = {
      {"no key", {"", ""}, onSearch, ControlMatch::NotChecked},
      {"class and caption", {"TButton", "Search"}, onSearch, ControlMatch::Matches},
      {"class only, letter case aside", {"tbutton", ""}, onSearch, ControlMatch::Matches},
      {"caption only", {"", "Search"}, onSearch, ControlMatch::Matches},
      {"another caption", {"TButton", "Delete"}, onSearch, ControlMatch::TextDiffers},
      {"another class", {"TEdit", ""}, onSearch, ControlMatch::ClassDiffers},
      // A control drawn without a window of its own names the screen itself.
      {"the screen itself", {"TfrmSearch", ""}, onBareScreen, ControlMatch::Matches},
      {"a button drawn where none is", {"TButton", ""}, onBareScreen, ControlMatch::ClassDiffers},
      {"outside the source", {"TButton", ""}, outside, ControlMatch::ClassDiffers},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CompareControlAt(t.windows, t.searchWindow, c.at, c.expected).Match, c.match);
  }
}

TEST(CompareControlAt, ReadsNoCaptionWhenTheClassDiffersAlready) {
  FakeTavrino t;
  t.AddSearchControls();
  int captions = 0;
  t.windows.OnCall = [&](const std::string& call) { captions += call.starts_with("Caption") ? 1 : 0; };
  // The point lies on the telephone field, a TEdit, where a TButton is expected. The result still
  // carries the class and the handle that were found.
  const auto compared = CompareControlAt(t.windows, t.searchWindow, {190, 210}, {"TButton", "Search"});
  EXPECT_EQ(compared.Match, ControlMatch::ClassDiffers);
  EXPECT_EQ(compared.FoundClass, "TEdit");
  EXPECT_EQ(compared.Found, t.telField);
}

// The points the link presses, in its order. PressesAt looks for these exact coordinates, so a
// point moved in the fake has to be moved here too, or its presses count as none.
constexpr Point kMenuButton{130, 150};
constexpr Point kClear{170, 190};
constexpr Point kTel{190, 210};
constexpr Point kSearch{210, 230};

// Counts the button going down, so a click counts once. The closing bracket ends the prefix and
// keeps a Y of 23 from matching 230.
int PressesAt(const FakeWindowSystem& windows, Point at) {
  return windows.Count("InjectMouseButton(Left, down, " + std::to_string(at.X) + ", " + std::to_string(at.Y) + ")");
}

// The demo's calibrated controls under each point.
void Calibrate(FakeTavrino& t) {
  // Has to stay the first child of the menu window: the case that renames the menu button finds it
  // as Children(menuWindow)[0].
  t.windows.Add(t.menuWindow, "TButton", "Open search", {125, 145, 135, 155});
  t.AddSearchControls();
  t.settings.Controls = {"TButton", "Open search", "TButton", "Clear", "TEdit", "TButton", "Search"};
}

struct LinkCase {
  const char* name;
  std::function<void(FakeTavrino&)> change;
  LinkStep stoppedBefore;  // None: linked
  int pressesBefore;       // presses made before the stop
};

// A control is compared just before its own press, so the earlier presses have gone out by the
// time the link stops. A changed telephone field is noticed after the menu and clear presses,
// hence 2.
TEST(RunLink, StopsBeforeAPressWhoseControlIsNotTheCalibratedOne) {
  const std::vector<LinkCase> cases = {
      {"the calibrated layout", [](FakeTavrino&) {}, LinkStep::None, 3},
      {"the menu button renamed",
       [](FakeTavrino& t) { t.windows.Get(t.windows.Children(t.menuWindow)[0]).Caption = "Exit"; },
       LinkStep::MenuButton, 0},
      {"a delete button where the clear button was",
       [](FakeTavrino& t) { t.windows.Get(t.clearButton).Caption = "Delete"; }, LinkStep::ClearButton, 1},
      {"a label where the telephone field was", [](FakeTavrino& t) { t.windows.Get(t.telField).ClassName = "TLabel"; },
       LinkStep::TelField, 2},
      {"a delete button where the search button was",
       [](FakeTavrino& t) { t.windows.Get(t.findButton).Caption = "Delete"; }, LinkStep::SearchButton, 3},
      {"the search button moved away, nothing of its own there",
       [](FakeTavrino& t) {
         // With the button away from (210, 230), the search screen itself is the deepest window
         // there, and its class is not TButton.
         t.windows.Get(t.findButton).Rect = WindowRect{300, 300, 310, 310};
       },
       LinkStep::SearchButton, 3},
      {"the class in another letter case", [](FakeTavrino& t) { t.settings.Controls.FindButtonClass = "TBUTTON"; },
       LinkStep::None, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTavrino t;
    Calibrate(t);
    c.change(t);
    const LinkOutcome outcome = t.Link("0312345678");
    const int presses = PressesAt(t.windows, kMenuButton) + PressesAt(t.windows, kClear) + PressesAt(t.windows, kTel) +
                        PressesAt(t.windows, kSearch);
    if (c.stoppedBefore == LinkStep::None) {
      EXPECT_EQ(outcome.Result, LinkOutcome::Kind::Linked);
      EXPECT_EQ(presses, 4);
      continue;
    }
    EXPECT_EQ(outcome.Result, LinkOutcome::Kind::Failed);
    EXPECT_EQ(outcome.Failure, LinkFailure::ControlChanged);
    EXPECT_EQ(outcome.Step, c.stoppedBefore);
    EXPECT_EQ(presses, c.pressesBefore);
    // A link that stops early must not leave the main window topmost.
    EXPECT_FALSE(t.windows.Get(t.mainWindow).TopMost);
    // The converter passed in returns its text unchanged, so the message can be searched as built.
    // It has to name the step, the number and the reason.
    const std::string message = MessageOf(outcome, [](const std::string& s) { return s; });
    EXPECT_NE(message.find(StepName(c.stoppedBefore)), std::string::npos) << message;
    EXPECT_NE(message.find("0312345678"), std::string::npos) << message;
    EXPECT_NE(message.find("配置が変わった"), std::string::npos) << message;
  }
}

TEST(RunLink, WithoutControlsNoControlIsAskedItsClass) {
  FakeTavrino t;
  t.windows.Add(t.menuWindow, "TButton", "Open search", {125, 145, 135, 155});
  t.AddSearchControls();
  // Another class under the search point: a comparison would stop the link.
  t.windows.Get(t.findButton).ClassName = "TDeleteButton";
  EXPECT_EQ(t.Link("0312345678").Result, LinkOutcome::Kind::Linked);
  // Once each, by the count of the menu windows, as before [CONTROLS].
  EXPECT_EQ(t.windows.Count("ClassName(" + std::to_string(t.clearButton) + ")"), 1);
  // One read comes from the count of the menu windows; a comparison at the search point would add
  // a second.
  EXPECT_EQ(t.windows.Count("ClassName(" + std::to_string(t.findButton) + ")"), 1);
}

TEST(RunLink, AHaltComparesNothingAtItsPoint) {
  FakeTavrino t;
  Calibrate(t);
  // This caption would give ControlChanged if it were compared. StopStep 4 is the search button,
  // so Halted shows that the halt is decided first.
  t.windows.Get(t.findButton).Caption = "Delete";
  t.settings.StopStep = 4;
  EXPECT_EQ(t.Link("0312345678").Result, LinkOutcome::Kind::Halted);
}

TEST(RunLink, TheLogSaysWhichClassWasFoundButNeverACaption) {
  FakeTavrino t;
  Calibrate(t);
  // "Delete" serves as the marker: an event that quoted this caption would contain the word, and
  // the number beside it would have reached the log too.
  t.windows.Get(t.findButton).Caption = "Delete 0312345678";
  LinkTrace trace(true);
  const LinkOutcome outcome = RunLink(t.windows, t.settings, "0312345678", trace);
  ASSERT_EQ(outcome.Failure, LinkFailure::ControlChanged);
  bool noted = false;
  for (const TraceEvent& e : trace.Events()) {
    EXPECT_EQ(e.What.find("Delete"), std::string::npos) << e.What;
    noted = noted || e.What == "control under the point: class \"TButton\" with another caption than [CONTROLS] names";
  }
  EXPECT_TRUE(noted);
}

}  // namespace
}  // namespace tavrino
