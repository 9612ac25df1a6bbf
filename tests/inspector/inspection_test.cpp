#include "inspector/inspection.h"

#include <gtest/gtest.h>

#include <functional>

#include "driver/messages.h"
#include "../driver/fake_window_system.h"
#include "inspector/report.h"

namespace tavrino {
namespace {

// Tavrino with its main menu and its search screen both open: the menu has a
// button that opens the search screen; the search screen has clear, telephone
// and search controls.
struct TavrinoScene {
  TavrinoScene() {
    settings.MainClass = "TDemoMain";
    settings.MainCaption = "Tavrino";
    settings.MenuClass = "TMenuForm";
    settings.MenuCaption = "Main menu";
    settings.FindClass = "TFindForm";
    settings.FindCaption = "Customer search";
    settings.MenuButtonPos = {50, 55};
    settings.ClearButtonPos = {40, 40};
    settings.TelPos = {50, 100};
    settings.FindButtonPos = {260, 100};
  }

  void BuildTavrino(bool searchOpen = true) {
    main = windows.Add(kNoWindow, "TDemoMain", "Tavrino", {100, 50, 900, 650});
    mdi = windows.Add(main, "MDIClient", "", {104, 100, 896, 646});
    menu = windows.Add(mdi, "TMenuForm", "Main menu", {110, 110, 410, 410});
    menuButton = windows.Add(menu, "TButton", "Search screen", {130, 150, 230, 180});
    if (!searchOpen) return;
    search = windows.Add(mdi, "TFindForm", "Customer search", {420, 110, 880, 500});
    clearButton = windows.Add(search, "TButton", "Clear", {440, 140, 520, 170});
    telField = windows.Add(search, "TEdit", "", {440, 200, 640, 225});
    findButton = windows.Add(search, "TButton", "Search", {660, 200, 740, 230});
  }

  TavrinoScene(const TavrinoScene&) = delete;
  TavrinoScene& operator=(const TavrinoScene&) = delete;

  Inspection Inspected() { return Inspect(windows, settings); }

  std::string Report(const Inspection& inspection) {
    return FormatReport({"1.0.0", "C:\\TavrinoLink.ini", true}, settings, inspection,
                        [](const std::string& text) { return text; });
  }

  FakeWindowSystem windows;
  LinkSettings settings;
  WindowHandle main = 0, mdi = 0, menu = 0, menuButton = 0, search = 0, clearButton = 0, telField = 0,
               findButton = 0;
};

class InspectionTest : public ::testing::Test, public TavrinoScene {};

TEST_F(InspectionTest, CorrectSettingsFindEveryWindowAndEveryPointHitsItsControl) {
  BuildTavrino();
  const Inspection result = Inspected();

  EXPECT_FALSE(result.Failure);
  EXPECT_EQ(result.Main->Handle, main);
  EXPECT_EQ(result.MdiClient->Handle, mdi);
  ASSERT_EQ(result.MenuWindows.size(), 1u);
  EXPECT_EQ(result.MenuWindows[0].Depth, 1);
  EXPECT_EQ(result.Menu->Handle, menu);
  EXPECT_EQ(result.Search->Handle, search);

  ASSERT_EQ(result.Points.size(), 4u);
  const struct {
    ClickPointId id;
    Point screen;
    WindowHandle control;
  } expected[] = {{ClickPointId::MenuButton, {160, 165}, menuButton},
                  {ClickPointId::ClearButton, {460, 150}, clearButton},
                  {ClickPointId::TelField, {470, 210}, telField},
                  {ClickPointId::SearchButton, {680, 210}, findButton}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(static_cast<int>(expected[i].id));
    EXPECT_EQ(result.Points[i].Id, expected[i].id);
    EXPECT_EQ(result.Points[i].Screen, expected[i].screen);
    EXPECT_EQ(result.Points[i].InTarget.Handle, expected[i].control);
    EXPECT_EQ(result.Points[i].Verdict, PointVerdict::Hit);
    EXPECT_FALSE(result.Points[i].CoveredBy);
  }
  EXPECT_EQ(ExitCodeOf(result), 0);
}

TEST_F(InspectionTest, SendsNoInputPinsNothingAndChangesNothing) {
  BuildTavrino();
  Inspected();
  for (const char* call : {"SetWindowTopMost", "SetForegroundWindow", "ShowWindow", "SetCursorPos",
                           "InjectMouseButton", "SendCharacter", "ShowErrorMessage", "WaitForOwnerInputIdle"}) {
    SCOPED_TRACE(call);
    EXPECT_EQ(windows.Count(call), 0);
  }
}

// Each broken settings file or Tavrino state stops at the step TavrinoLink
// stops at, and the report quotes the message TavrinoLink would show.
TEST_F(InspectionTest, EachFailingLookupIsReportedWithTavrinoLinksMessage) {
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
         t.windows.Add(t.mdi, "TMenuForm", "Other", {});
         t.windows.Add(t.mdi, "TMenuForm", "Another", {});
       },
       LinkFailure::UnknownMenuState, kMessageUnknownMenuState, nullptr},
      {"menu caption wrong", [](TavrinoScene& t) { t.settings.MenuCaption = "Main menus"; },
       LinkFailure::MainMenuMissing, kMessageOpenMainMenu, "\"Main menu\""},
      {"search screen missing while counted twice",
       [](TavrinoScene& t) {
         t.settings.FindClass = "TMenuForm";
         t.windows.Get(t.search).ClassName = "TMenuForm";
         t.settings.FindCaption = "Customer serch";
       },
       LinkFailure::SearchScreenMissing, kMessageBackToMainMenu, "\"Customer search\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TavrinoScene t;
    t.BuildTavrino();
    c.arrange(t);
    const Inspection result = t.Inspected();
    EXPECT_EQ(result.Failure, c.failure);
    EXPECT_EQ(ExitCodeOf(result), 1);
    ASSERT_TRUE(result.Failure);
    EXPECT_STREQ(MessageOf(*result.Failure), c.message);
    const std::string report = t.Report(result);
    EXPECT_NE(report.find(std::string("「") + c.message + "」"), std::string::npos) << report;
    if (c.candidateInReport) {
      EXPECT_NE(report.find(c.candidateInReport), std::string::npos) << report;
    }
  }
}

TEST_F(InspectionTest, NoMdiClientStopsAfterTheMainWindow) {
  main = windows.Add(kNoWindow, "TDemoMain", "Tavrino", {0, 0, 100, 100});
  windows.Add(main, "TPanel", "", {});
  const Inspection result = Inspected();
  EXPECT_EQ(result.Failure, LinkFailure::NoMdiClient);
  EXPECT_NE(Report(result).find(kMessageNoMdiClient), std::string::npos);
}

// Counted below the MDI client, but the menu lookup sees direct children only.
TEST_F(InspectionTest, GrandchildMenuWindowIsCountedWithItsDepthAndNotFound) {
  main = windows.Add(kNoWindow, "TDemoMain", "Tavrino", {0, 0, 800, 600});
  mdi = windows.Add(main, "MDIClient", "", {0, 0, 800, 600});
  const WindowHandle frame = windows.Add(mdi, "TFrame", "", {0, 0, 400, 400});
  menu = windows.Add(frame, "TMenuForm", "Main menu", {0, 0, 300, 300});
  const Inspection result = Inspected();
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
  EXPECT_FALSE(result.Failure);
  EXPECT_TRUE(result.SearchDeferred);
  ASSERT_EQ(result.Points.size(), 1u);
  EXPECT_EQ(result.Points[0].Verdict, PointVerdict::Hit);
  EXPECT_EQ(ExitCodeOf(result), 3);
}

// With two menu-class windows the link starts at the search screen: no menu
// lookup and no menu point.
TEST_F(InspectionTest, TwoCountedWindowsSkipTheMenuStep) {
  BuildTavrino();
  windows.Get(search).ClassName = "TMenuForm";
  settings.FindClass = "TMenuForm";
  const Inspection result = Inspected();
  EXPECT_EQ(result.MenuCount, 2);
  EXPECT_FALSE(result.MenuLookedUp);
  ASSERT_EQ(result.Points.size(), 3u);
  EXPECT_EQ(result.Points[0].Id, ClickPointId::ClearButton);
  EXPECT_EQ(ExitCodeOf(result), 0);
}

TEST_F(InspectionTest, PointsThatMissAreFlagged) {
  const struct Case {
    const char* name;
    std::function<void(LinkSettings&)> arrange;
    ClickPointId point;
    PointVerdict verdict;
    const char* inReport;
  } cases[] = {
      {"telephone offset lands on the menu", [](LinkSettings& s) { s.TelPos = {-250, 50}; }, ClickPointId::TelField,
       PointVerdict::Elsewhere, "NG  検索ウィンドウの外の"},
      {"search offset beyond the main window", [](LinkSettings& s) { s.FindButtonPos = {600, 100}; },
       ClickPointId::SearchButton, PointVerdict::Elsewhere, "NG  タヴリノのウィンドウの外です。"},
      {"menu offset off every screen", [](LinkSettings& s) { s.MenuButtonPos = {5000, 0}; }, ClickPointId::MenuButton,
       PointVerdict::OffScreen, "NG  どの画面の上にもありません。"},
      {"negative offset off every screen", [](LinkSettings& s) { s.ClearButtonPos = {-1000, -1000}; },
       ClickPointId::ClearButton, PointVerdict::OffScreen, "NG  どの画面の上にもありません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TavrinoScene t;
    t.BuildTavrino();
    c.arrange(t.settings);
    const Inspection result = t.Inspected();
    ASSERT_EQ(result.Points.size(), 4u);
    const auto& point = result.Points[static_cast<int>(c.point) - 1];
    EXPECT_EQ(point.Verdict, c.verdict);
    EXPECT_EQ(ExitCodeOf(result), 2);
    EXPECT_NE(t.Report(result).find(c.inReport), std::string::npos) << t.Report(result);
  }
}

// Another program's window in front of a point: a top-most one stays in
// front of the pinned Tavrino and takes the click; an ordinary one does not.
TEST_F(InspectionTest, WindowsInFrontOfAPointAreNamedAndTopMostOnesWarned) {
  BuildTavrino();
  const WindowHandle topMost = windows.Add(kNoWindow, "TClock", "Clock", {450, 190, 500, 230});
  windows.Get(topMost).TopMost = true;
  const WindowHandle editor = windows.Add(kNoWindow, "Notepad", "memo", {650, 190, 700, 230});
  windows.InFront[{470, 210}] = topMost;
  windows.InFront[{680, 210}] = editor;

  const Inspection result = Inspected();
  EXPECT_EQ(result.Points[2].Verdict, PointVerdict::Hit);
  EXPECT_EQ(result.Points[2].CoveredBy->Handle, topMost);
  EXPECT_TRUE(result.Points[2].CoverIsTopMost);
  EXPECT_EQ(result.Points[3].CoveredBy->Handle, editor);
  EXPECT_FALSE(result.Points[3].CoverIsTopMost);
  const std::string report = Report(result);
  EXPECT_NE(report.find("警告  最前面のウィンドウ 0x00000009  クラス \"TClock\""), std::string::npos) << report;
  EXPECT_NE(report.find("情報  今は別のウィンドウ 0x0000000A  クラス \"Notepad\""), std::string::npos) << report;
}

TEST_F(InspectionTest, TwoPointsOnOneControlArePointedOut) {
  BuildTavrino();
  settings.FindButtonPos = settings.TelPos;
  const Inspection result = Inspected();
  EXPECT_EQ(ExitCodeOf(result), 0);
  EXPECT_NE(Report(result).find("注意  3 電話番号 と 4 検索 が同じコントロール 0x00000007"), std::string::npos);

  settings.FindButtonPos = {260, 100};
  EXPECT_EQ(Report(Inspected()).find("注意"), std::string::npos);
}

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
    EXPECT_EQ(report.find("問題は見つかりませんでした。"), std::string::npos);
  }

  TavrinoScene both;
  both.BuildTavrino();
  both.windows.TargetIntegrity = 0x3000;
  both.windows.OwnIntegrityLevel = 0x3000;
  EXPECT_NE(both.Report(both.Inspected()).find("問題は見つかりませんでした。"), std::string::npos);
}

}  // namespace
}  // namespace tavrino
