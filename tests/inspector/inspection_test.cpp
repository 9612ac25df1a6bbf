/*
 * Runs the inspection over a fake window tree and checks its findings, its exit code and the
 * Japanese report made from them. The scene builds the windows and holds the settings; a test
 * changes one or both, calls Inspected for the result and passes that to Report for the text.
 * Changes have to come before Inspected, or the inspection does not see them. The expected exit
 * codes are 0 when the points hit, 1 when a lookup fails, 2 when a point misses and 3 when the
 * search screen is not open yet. Handles spelled out in the expected texts depend on the order in
 * which windows are added.
 */
#include "inspector/inspection.h"

#include <gtest/gtest.h>

#include <functional>

#include "driver/messages.h"
#include "inspector/report.h"
#include "tests/support/tavrino_scene.h"

namespace tavrino {
namespace {

// Inheriting the scene lets a test body use windows, settings and handles such as main and
// telField as its own members. GoogleTest makes a new fixture object for each test, so changes do
// not carry over between tests.
class InspectionTest : public ::testing::Test, public TavrinoScene {};

TEST_F(InspectionTest, CorrectSettingsFindEveryWindowAndEveryPointHitsItsControl) {
  BuildTavrino();
  const Inspection result = Inspected();

  // The Main, MdiClient, Menu and Search results are dereferenced below, which relies on the
  // lookups having succeeded.
  EXPECT_FALSE(result.Failure);
  EXPECT_EQ(result.Main->Handle, main);
  EXPECT_EQ(result.MdiClient->Handle, mdi);
  ASSERT_EQ(result.MenuWindows.size(), 1u);
  // Depth counts levels below the MDI client, so 1 is a direct child, the only place where the
  // menu lookup finds it.
  EXPECT_EQ(result.MenuWindows[0].Depth, 1);
  EXPECT_EQ(result.Menu->Handle, menu);
  EXPECT_EQ(result.Search->Handle, search);

  // An assertion that stops the test, because the loop below indexes four points.
  ASSERT_EQ(result.Points.size(), 4u);
  const struct {
    LinkStep id;
    // Frame corner plus configured offset. The search screen's frame is at (420, 110), so the
    // telephone offset (50, 100) gives (470, 210) and the search button's (260, 100) gives (680,
    // 210).
    Point screen;
    WindowHandle control;
  } expected[] = {{LinkStep::MenuButton, {160, 165}, menuButton},
                  {LinkStep::ClearButton, {460, 150}, clearButton},
                  {LinkStep::TelField, {470, 210}, telField},
                  {LinkStep::SearchButton, {680, 210}, findButton}};
  // Compared by index, so the order of the points is checked too: menu button, clear button,
  // telephone field, search button.
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(static_cast<int>(expected[i].id));
    EXPECT_EQ(result.Points[i].Step, expected[i].id);
    EXPECT_EQ(result.Points[i].Screen, expected[i].screen);
    EXPECT_EQ(result.Points[i].InTarget.Handle, expected[i].control);
    EXPECT_EQ(result.Points[i].Verdict, PointVerdict::Hit);
    // Set only when another program's window lies in front of the point; the plain scene has none.
    EXPECT_FALSE(result.Points[i].CoveredBy);
  }
  EXPECT_EQ(ExitCodeOf(result), 0);
}

// Whether TavrinoLink can read the telephone field back before the search.
TEST_F(InspectionTest, SaysWhetherTheTelephoneFieldCanBeCheckedThere) {
  // The verdict depends on two things, the class of the control under the telephone point and the
  // VERIFY setting, and the rows vary both.
  const struct Case {
    const char* name;
    std::function<void(TavrinoScene&)> arrange;
    const char* inReport;
  } cases[] = {
      {"a text box", [](TavrinoScene&) {},
       "確認  文字を入力する欄 (クラス \"TEdit\") なので、検索ボタンの前に電話番号欄の内容を確かめます。"},
      {"a label", [](TavrinoScene& t) { t.windows.Get(t.telField).ClassName = "TLabel"; },
       "確認  クラス \"TLabel\" は文字を入力する欄ではないため、電話番号欄の内容を確かめずに検索します"},
      {"a label under VERIFY=2",
       [](TavrinoScene& t) {
         // Only the class changes. The handle and the rectangle stay, so the point still lands on
         // this control and only the sentence about checking it differs.
         t.windows.Get(t.telField).ClassName = "TLabel";
         t.settings.Verify = VerifyMode::Required;
       },
       "確認  クラス \"TLabel\" は文字を入力する欄ではないため、VERIFY=2 では TavrinoLink は検索ボタンをクリックせずに"
       "中止します。"},
      {"VERIFY=0", [](TavrinoScene& t) { t.settings.Verify = VerifyMode::Off; },
       "確認  VERIFY=0 のため、検索ボタンの前に電話番号欄の内容を確かめません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A scene of its own for each row, not the fixture's, so that one row's class or VERIFY change
    // cannot reach the next.
    TavrinoScene t;
    t.BuildTavrino();
    c.arrange(t);
    const std::string report = t.Report(t.Inspected());
    EXPECT_NE(report.find(c.inReport), std::string::npos) << report;
    const std::string name = c.name;
    // The row's name also picks the setting the report must mention. The exact name "VERIFY=0" and
    // the ending "VERIFY=2" select those two, and other names expect VERIFY=1, the mode the scene
    // starts with. Renaming a row can therefore change what is checked.
    EXPECT_NE(report.find(name == "VERIFY=0" ? "VERIFY=0" : name.ends_with("VERIFY=2") ? "VERIFY=2" : "VERIFY=1"),
              std::string::npos);
  }
}

TEST_F(InspectionTest, SendsNoInputPinsNothingAndChangesNothing) {
  BuildTavrino();
  // The result is not needed here; the test looks at the calls the fake recorded during the run.
  Inspected();
  // Pinning, activating, moving the pointer, clicking, typing and showing a message are what the
  // link itself would do to the desktop. The names are plain strings, so the compiler will not
  // point out one left behind when a call is renamed.
  for (const char* call : {"SetWindowTopMost", "SetForegroundWindow", "ShowWindow", "SetCursorPos",
                           "InjectMouseButton", "SendCharacter", "ShowErrorMessage", "WaitForOwnerInputIdle"}) {
    SCOPED_TRACE(call);
    EXPECT_EQ(windows.Count(call), 0);
  }
}

// Each broken settings file or Tavrino state stops at the step TavrinoLink
// stops at, and the report quotes the message TavrinoLink would show.
TEST_F(InspectionTest, EachFailingLookupIsReportedWithTavrinoLinksMessage) {
  // Rows follow the order of the lookups: main window, number of menu windows, menu, search
  // screen. A row breaks one of them and leaves the earlier ones working, so the failure reported
  // is that of the step under test.
  const struct Case {
    const char* name;
    std::function<void(TavrinoScene&)> arrange;
    LinkFailure failure;
    const char* message;
    const char* candidateInReport;  // a near miss the report must offer, or nullptr
  } cases[] = {
      {"main class typo", [](TavrinoScene& t) { t.settings.MainClass = "TDemoMian"; }, LinkFailure::TavrinoNotRunning,
       kMessageStartTavrino, "\"TDemoMain\""},
      {"main caption wrong", [](TavrinoScene& t) { t.settings.MainCaption = "Tavrino 2"; },
       LinkFailure::TavrinoNotRunning, kMessageStartTavrino, "\"Tavrino\""},
      {"menu class not counted", [](TavrinoScene& t) { t.settings.MenuClass = "TMenu"; },
       LinkFailure::UnknownMenuState, kMessageUnknownMenuState, nullptr},
      {"menu class differs in case: counted exactly", [](TavrinoScene& t) { t.settings.MenuClass = "tmenuform"; },
       LinkFailure::UnknownMenuState, kMessageUnknownMenuState, nullptr},
      {"three menu windows",
       [](TavrinoScene& t) {
         // Together with the scene's own menu window these two make three. One menu window means
         // the menu step and two mean starting at the search screen; none or three is an unknown
         // state.
         t.windows.Add(t.mdi, "TMenuForm", "Other", {});
         t.windows.Add(t.mdi, "TMenuForm", "Another", {});
       },
       LinkFailure::UnknownMenuState, kMessageUnknownMenuState, nullptr},
      {"menu caption wrong", [](TavrinoScene& t) { t.settings.MenuCaption = "Main menus"; },
       LinkFailure::MainMenuMissing, kMessageOpenMainMenu, "\"Main menu\""},
      {"search screen missing while counted twice",
       [](TavrinoScene& t) {
         // Giving the search screen the menu's class raises the count to two, so the search screen
         // is expected to be open already. With a count of one, the same wrong caption would leave
         // the search deferred and not failed.
         t.settings.FindClass = "TMenuForm";
         t.windows.Get(t.search).ClassName = "TMenuForm";
         t.settings.FindCaption = "Customer serch";
       },
       LinkFailure::SearchScreenMissing, kMessageBackToMainMenu, "\"Customer search\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TavrinoScene t;
    // The tree has to exist before arrange runs, since some rows add windows below t.mdi or change
    // t.search.
    t.BuildTavrino();
    c.arrange(t);
    const Inspection result = t.Inspected();
    EXPECT_EQ(result.Failure, c.failure);
    EXPECT_EQ(ExitCodeOf(result), 1);
    // Comes before the dereference in the next check. The EXPECT_EQ above records a mismatch but
    // lets the test go on, so it would not protect an empty Failure.
    ASSERT_TRUE(result.Failure);
    // Compares the characters; EXPECT_EQ on two const char pointers would compare addresses.
    EXPECT_STREQ(MessageOf(*result.Failure), c.message);
    const std::string report = t.Report(result);
    // The brackets are part of the search, so the message has to appear as a quotation and in
    // full.
    EXPECT_NE(report.find(std::string("「") + c.message + "」"), std::string::npos) << report;
    // Null in the rows where the number of menu windows is wrong, as no single caption or class is
    // expected to be offered there.
    if (c.candidateInReport) {
      EXPECT_NE(report.find(c.candidateInReport), std::string::npos) << report;
    }
  }
}

TEST_F(InspectionTest, NoMdiClientStopsAfterTheMainWindow) {
  // Built by hand, without BuildTavrino, which would add an MDI client.
  main = windows.Add(kNoWindow, "TDemoMain", "Tavrino", {0, 0, 100, 100});
  // Gives the main window a child of another class, so the lookup has something to pass over and
  // does not merely meet an empty list.
  windows.Add(main, "TPanel", "", {});
  const Inspection result = Inspected();
  EXPECT_EQ(result.Failure, LinkFailure::NoMdiClient);
  EXPECT_NE(Report(result).find(kMessageNoMdiClient), std::string::npos);
}

// Counted below the MDI client, but the menu lookup sees direct children only.
TEST_F(InspectionTest, GrandchildMenuWindowIsCountedWithItsDepthAndNotFound) {
  main = windows.Add(kNoWindow, "TDemoMain", "Tavrino", {0, 0, 800, 600});
  mdi = windows.Add(main, "MDIClient", "", {0, 0, 800, 600});
  // The extra level that puts the menu window at depth 2: MDI client, frame, menu.
  const WindowHandle frame = windows.Add(mdi, "TFrame", "", {0, 0, 400, 400});
  menu = windows.Add(frame, "TMenuForm", "Main menu", {0, 0, 300, 300});
  const Inspection result = Inspected();
  // The count of one is what sends the inspection on to the menu lookup. Had the grandchild not
  // been counted, the failure would be UnknownMenuState and not MainMenuMissing.
  ASSERT_EQ(result.MenuWindows.size(), 1u);
  EXPECT_EQ(result.MenuWindows[0].Window.Handle, menu);
  EXPECT_EQ(result.MenuWindows[0].Depth, 2);
  EXPECT_EQ(result.Failure, LinkFailure::MainMenuMissing);
  EXPECT_NE(Report(result).find("深さ 2"), std::string::npos);
}

// The link looks for the search screen only after pressing the menu button.
TEST_F(InspectionTest, SearchScreenNotYetOpenUnderTheMenuIsUncheckedNotFailed) {
  BuildTavrino(/*searchOpen=*/false);
  const Inspection result = Inspected();
  // Deferred and failed are kept apart: the search screen is absent, but with one menu window that
  // is the normal state before the menu button is pressed.
  EXPECT_FALSE(result.Failure);
  EXPECT_TRUE(result.SearchDeferred);
  // Only the menu button has a window to measure from. The other three offsets start at the search
  // screen's frame, which does not exist yet.
  ASSERT_EQ(result.Points.size(), 1u);
  EXPECT_EQ(result.Points[0].Verdict, PointVerdict::Hit);
  // A code of its own, so a caller can tell "three points not checked" from 0, where the points
  // were checked and hit.
  EXPECT_EQ(ExitCodeOf(result), 3);
}

// With two menu-class windows the link starts at the search screen: no menu
// lookup and no menu point.
TEST_F(InspectionTest, TwoCountedWindowsSkipTheMenuStep) {
  BuildTavrino();
  // The window and FindClass change together. The search lookup still matches, while the number of
  // TMenuForm windows goes from one to two.
  windows.Get(search).ClassName = "TMenuForm";
  settings.FindClass = "TMenuForm";
  const Inspection result = Inspected();
  EXPECT_EQ(result.MenuCount, 2);
  EXPECT_FALSE(result.MenuLookedUp);
  // Without the menu point, index 0 is the clear button. The rule that a point's index is its step
  // minus one holds only when all four points are present.
  ASSERT_EQ(result.Points.size(), 3u);
  EXPECT_EQ(result.Points[0].Step, LinkStep::ClearButton);
  EXPECT_EQ(ExitCodeOf(result), 0);
}

TEST_F(InspectionTest, PointsThatMissAreFlagged) {
  // The offsets are wrong but the windows are found, so these rows test where a point lands and
  // not the lookups.
  const struct Case {
    const char* name;
    std::function<void(LinkSettings&)> arrange;
    LinkStep point;
    PointVerdict verdict;
    const char* inReport;
  } cases[] = {
      {"telephone offset lands on the menu",
       [](LinkSettings& s) {
         // (420, 110) plus (-250, 50) is (170, 160), left of the search screen and over the menu
         // window.
         s.TelPos = {-250, 50};
       },
       LinkStep::TelField, PointVerdict::Elsewhere, "NG  検索画面の外の"},
      {"search offset beyond the main window",
       [](LinkSettings& s) {
         // Gives (1020, 210), past Tavrino's right edge but still on a screen, hence Elsewhere and
         // not OffScreen.
         s.FindButtonPos = {600, 100};
       },
       LinkStep::SearchButton, PointVerdict::Elsewhere, "NG  タヴリノのウィンドウの外です。"},
      {"menu offset off every screen",
       [](LinkSettings& s) {
         // Measured from the menu's frame at (110, 110), this gives (5110, 110).
         s.MenuButtonPos = {5000, 0};
       },
       LinkStep::MenuButton, PointVerdict::OffScreen, "NG  どの画面の上にもありません。"},
      {"negative offset off every screen",
       [](LinkSettings& s) {
         // Gives (-580, -890). Negative offsets are accepted as such; it is the resulting screen
         // position that fails.
         s.ClearButtonPos = {-1000, -1000};
       },
       LinkStep::ClearButton, PointVerdict::OffScreen, "NG  どの画面の上にもありません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TavrinoScene t;
    t.BuildTavrino();
    c.arrange(t.settings);
    const Inspection result = t.Inspected();
    ASSERT_EQ(result.Points.size(), 4u);
    // LinkStep counts from 1 and the points are stored in step order, so TelField, step 3, is at
    // index 2. The size check above makes this index valid.
    const auto& point = result.Points[static_cast<int>(c.point) - 1];
    EXPECT_EQ(point.Verdict, c.verdict);
    EXPECT_EQ(ExitCodeOf(result), 2);
    EXPECT_NE(t.Report(result).find(c.inReport), std::string::npos) << t.Report(result);
  }
}

// Another program's window in front of a point: a top-most one stays in
// front of the pinned Tavrino and takes the click; an ordinary one does not.
TEST_F(InspectionTest, WindowsInFrontOfAPointAreNamedAndTopMostOnesWarned) {
  // Two windows are added after the eight of the scene, so they get the handles 0x00000009 and
  // 0x0000000A that the report lines below spell out. Adding a window to the scene would shift
  // both.
  BuildTavrino();
  const WindowHandle topMost = windows.Add(kNoWindow, "TClock", "Clock", {450, 190, 500, 230});
  windows.Get(topMost).TopMost = true;
  const WindowHandle editor = windows.Add(kNoWindow, "Notepad", "memo", {650, 190, 700, 230});
  // InFront tells the fake which window is seen at exactly that point. The keys are the screen
  // positions of the telephone field and the search button, so they must follow if the scene's
  // offsets change.
  windows.InFront[{470, 210}] = topMost;
  windows.InFront[{680, 210}] = editor;

  const Inspection result = Inspected();
  // The verdict stays Hit although the point is covered: it speaks of the control inside Tavrino,
  // and the cover is recorded separately.
  EXPECT_EQ(result.Points[2].Verdict, PointVerdict::Hit);
  EXPECT_EQ(result.Points[2].CoveredBy->Handle, topMost);
  EXPECT_TRUE(result.Points[2].CoverIsTopMost);
  EXPECT_EQ(result.Points[3].CoveredBy->Handle, editor);
  EXPECT_FALSE(result.Points[3].CoverIsTopMost);
  const std::string report = Report(result);
  // The top-most window is reported as a warning, the ordinary one in the next check as
  // information.
  EXPECT_NE(report.find("警告  最前面のウィンドウ 0x00000009  クラス \"TClock\""), std::string::npos) << report;
  EXPECT_NE(report.find("情報  今は別のウィンドウ 0x0000000A  クラス \"Notepad\""), std::string::npos) << report;
}

TEST_F(InspectionTest, TwoPointsOnOneControlArePointedOut) {
  BuildTavrino();
  // Both steps now resolve to (470, 210) and so to the telephone field, as happens when one offset
  // is copied over the other.
  settings.FindButtonPos = settings.TelPos;
  const Inspection result = Inspected();
  // Both points hit a control, so the exit code stays 0 and only the note in the report tells the
  // user.
  EXPECT_EQ(ExitCodeOf(result), 0);
  EXPECT_NE(Report(result).find("注意  3 電話番号欄 と 4 検索ボタン が同じ部品 0x00000007"), std::string::npos);

  // The search button's own offset again, (680, 210) on the screen. The note has to disappear,
  // which shows that it depends on the shared control.
  settings.FindButtonPos = {260, 100};
  EXPECT_EQ(Report(Inspected()).find("注意"), std::string::npos);
}

// The window tree and the settings are right in these rows; what changes is the state of the
// desktop or of the target process.
TEST_F(InspectionTest, PreflightWarningsAppearInTheReport) {
  const struct Case {
    const char* name;
    std::function<void(FakeWindowSystem&)> arrange;
    const char* inReport;
  } cases[] = {
      {"elevated target",
       [](FakeWindowSystem& s) { s.TargetIntegrity = 0x3000; },
       "警告  タヴリノは管理者として実行されています"},
      {"target process cannot be opened", [](FakeWindowSystem& s) { s.TargetIntegrity = std::nullopt; },
       "警告  タヴリノのプロセスを開けない"},
      {"locked screen", [](FakeWindowSystem& s) { s.InputDesktopOurs = false; }, "警告  入力デスクトップを使えません"},
      {"hung target", [](FakeWindowSystem& s) { s.Responding = false; }, "警告  タヴリノが応答していません。"},
      {"swapped buttons", [](FakeWindowSystem& s) { s.ButtonsSwapped = true; }, "情報  マウスの左右のボタン"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TavrinoScene t;
    t.BuildTavrino();
    c.arrange(t.windows);
    const std::string report = t.Report(t.Inspected());
    EXPECT_NE(report.find(c.inReport), std::string::npos) << report;
    // The closing "no problems" line must be missing even for swapped buttons, which are reported
    // only as information.
    EXPECT_EQ(report.find("問題は見つかりませんでした。"), std::string::npos);
  }

  // The counterpart of the elevated row: with the target and the inspector at the same level, the
  // warning goes away and the closing line returns. The target's level matters only in relation to
  // the inspector's own.
  TavrinoScene both;
  both.BuildTavrino();
  both.windows.TargetIntegrity = 0x3000;
  both.windows.OwnIntegrityLevel = 0x3000;
  EXPECT_NE(both.Report(both.Inspected()).find("問題は見つかりませんでした。"), std::string::npos);
}

// A settings file written before anyone knew Tavrino's names: the report
// lists what the administrator can see, with the program behind each window.
TEST_F(InspectionTest, MissingMainWindowListsTheVisibleTopLevelWindowsWithTheirPrograms) {
  BuildTavrino();
  windows.Get(main).ProcessName = "Tavrino.exe";
  const WindowHandle memo = windows.Add(kNoWindow, "Notepad", "memo.txt - Notepad", {0, 0, 300, 200});
  windows.Get(memo).ProcessName = "notepad.exe";
  const WindowHandle hidden = windows.Add(kNoWindow, "THiddenHelper", "helper", {0, 0, 10, 10});
  // The hidden window is there to be left out, both from the list and from the report.
  windows.Get(hidden).Visible = false;
  settings.MainClass = "TfrmSomethingElse";

  const Inspection result = Inspected();
  // Two of three top-level windows. Tavrino's child windows are not listed either, and the size is
  // asserted because both entries are indexed next.
  ASSERT_EQ(result.TopLevel.size(), 2u);
  EXPECT_EQ(result.TopLevel[0].Window.Handle, main);
  EXPECT_EQ(result.TopLevel[1].Window.Handle, memo);
  const std::string report = Report(result);
  EXPECT_NE(report.find("0x00000001  クラス \"TDemoMain\"  キャプション \"Tavrino\"  プロセス \"Tavrino.exe\""),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("クラス \"Notepad\"  キャプション \"memo.txt - Notepad\"  プロセス \"notepad.exe\""),
            std::string::npos);
  EXPECT_EQ(report.find("THiddenHelper"), std::string::npos);

  // With the right class the main window is found, so the list is neither collected nor printed.
  // It is a help for filling in the settings, not a regular part of the report.
  settings.MainClass = "TDemoMain";
  const Inspection found = Inspected();
  EXPECT_TRUE(found.TopLevel.empty());
  EXPECT_EQ(Report(found).find("表示されているトップレベルウィンドウ"), std::string::npos);
}

TEST_F(InspectionTest, TopLevelListStopsAtItsBoundAndSaysHowManyItLeftOut) {
  // BuildTavrino is not called, so no main window can be found and the list is made. Seven more
  // than the bound gives the report a number to state.
  for (std::size_t i = 0; i < kMaxListedTopLevel + 7; ++i) windows.Add(kNoWindow, "TBusy", "busy", {});
  const Inspection result = Inspected();
  EXPECT_EQ(result.TopLevel.size(), kMaxListedTopLevel);
  // TopLevelCount goes on counting past the bound, and the report's "7" is this count less the
  // entries listed.
  EXPECT_EQ(result.TopLevelCount, kMaxListedTopLevel + 7);
  EXPECT_NE(Report(result).find("ほか 7 個は省きました。"), std::string::npos);
}

// Inside the MDI area the report shows the MDI children's classes and captions
// and the buttons' texts; every other control only has its text counted,
// whatever its class, so no caller's number or name reaches a pasted report.
TEST_F(InspectionTest, ControlTextsAreCountedNotShownButtonsAndMdiChildrenExcepted) {
  // Where the control is placed: directly in the MDI area, in an MDI child, or one level deeper in
  // a panel. Only the first makes it an MDI child whose caption may be shown.
  enum class Under { MdiArea, Record, PanelInRecord };
  const struct Case {
    const char* className;
    // Lengths in the report are characters, not bytes: "03-1234-5678" counts 12, and a Japanese
    // character or a wide space counts one.
    const char* text;
    Under parent;
    const char* shownAs;  // what the report says after the class
  } cases[] = {
      {"TfrmCustomerRecord", "顧客情報", Under::MdiArea, "キャプション \"顧客情報\""},
      {"TEdit", "0312345678", Under::Record, "テキスト 10 文字"},
      {"TDBEdit", "03-1234-5678", Under::Record, "テキスト 12 文字"},
      {"Edit", "山田　太郎", Under::Record, "テキスト 5 文字"},
      {"TLabel", "山田　太郎 様", Under::Record, "テキスト 7 文字"},
      {"Static", "", Under::Record, "テキスト 0 文字"},
      {"TMemo", "折り返し希望 090-1234-5678", Under::PanelInRecord, "テキスト 20 文字"},
      // Counted as a menu window, but not an MDI child: a control like any other.
      {"TMenuForm", "山田様のメニュー", Under::PanelInRecord, "テキスト 8 文字"},
      {"TButton", "閉じる(&C)", Under::Record, "キャプション \"閉じる(&C)\""},
      {"TSpeedButton", "印刷", Under::PanelInRecord, "キャプション \"印刷\""},
      {"BUTTON", "OK", Under::Record, "キャプション \"OK\""},
      // Named otherwise, a button counts as a field: the safe side.
      {"TBitBtn", "再検索 0312345678", Under::Record, "テキスト 14 文字"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    TavrinoScene t;
    t.BuildTavrino();
    const WindowHandle record = t.windows.Add(t.mdi, "TfrmRecord", "Record", {120, 300, 400, 600});
    const WindowHandle panel = t.windows.Add(record, "TPanel", "", {120, 400, 400, 600});
    // The same record and panel exist in every row, and only the parent of the control under test
    // changes.
    const WindowHandle parent = c.parent == Under::MdiArea ? t.mdi : c.parent == Under::Record ? record : panel;
    t.windows.Add(parent, c.className, c.text, {130, 410, 200, 430});
    const std::string report = t.Report(t.Inspected());
    const std::string expected = "クラス \"" + std::string(c.className) + "\"  " + c.shownAs;
    EXPECT_NE(report.find(expected), std::string::npos) << report;
    // For a counted text, finding the count is not enough; the text itself must be absent from the
    // whole report. The empty text is skipped because find on an empty string succeeds at position
    // 0 and would fail the check.
    if (!std::string(c.shownAs).starts_with("キャプション") && *c.text != 0) {
      EXPECT_EQ(report.find(c.text), std::string::npos) << report;
    }
  }
}

// The click-point section names the control a point lands on: the telephone
// field still holding the last caller's number, or a status bar of the main
// window outside the MDI area showing who is on the line.
TEST_F(InspectionTest, ControlsUnderTheClickPointsAreCountedNotShown) {
  BuildTavrino();
  // The fake keeps a field's contents in Caption, the same member that holds a window's title.
  windows.Get(telField).Caption = "0662345678";
  // A child of the main window and not of the MDI client, so it is reached only through the click
  // point below.
  windows.Add(main, "TStatusBar", "通話中: 佐藤　花子", {104, 70, 896, 100});
  // (420, 110) plus (260, -30) is (680, 80), inside the status bar's rectangle.
  settings.FindButtonPos = {260, -30};  // above the search screen, on the status bar
  const std::string report = Report(Inspected());
  EXPECT_NE(report.find("OK  検索画面の子 0x00000007  クラス \"TEdit\"  テキスト 10 文字 に当たります。"), std::string::npos)
      << report;
  EXPECT_NE(report.find("NG  検索画面の外の 0x00000009  クラス \"TStatusBar\"  テキスト 10 文字 に当たります。"),
            std::string::npos)
      << report;
  EXPECT_EQ(report.find("0662345678"), std::string::npos);
  // Part of the name is enough here: a shortened or cut text would be caught as well.
  EXPECT_EQ(report.find("佐藤"), std::string::npos);
}

}  // namespace
}  // namespace tavrino

namespace tavrino {
namespace {

// The line that names Tavrino's program, for the window the settings find
// and for the one a pick points at.
TEST(InspectionReport, PrintsTheProcessLineOfTheMainWindow) {
  // The PROCESS line has to appear whether or not the setting is filled in, so it can be copied
  // into an empty file or compared with an existing value.
  for (const std::string process : {"", "Tavrino.exe"}) {
    SCOPED_TRACE(process);
    TavrinoScene t;
    t.BuildTavrino();
    t.settings.Process = process;
    const std::string report = t.Report(t.Inspected());
    EXPECT_NE(report.find("[TARGET] の行: PROCESS=Tavrino.exe"), std::string::npos) << report;
    // Compares two truth values, so the remark about an empty PROCESS must be present in the first
    // run and absent in the second.
    EXPECT_EQ(report.find("PROCESS が空のため") != std::string::npos, process.empty()) << report;
  }
}

}  // namespace
}  // namespace tavrino
