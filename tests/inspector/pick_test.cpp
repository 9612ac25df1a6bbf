#include "inspector/pick.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "settings/ini_text_reader.h"
#include "settings/settings_file.h"
#include "tests/support/tavrino_scene.h"

namespace tavrino {
namespace {

// The scene's search screen has its frame at (420, 110) and its telephone
// field at (440, 200)-(640, 225); the menu's frame is at (110, 110).
TEST(PickAt, GivesTheOffsetFromTheMdiChildsFrameAndWhatLiesThere) {
  const struct Case {
    const char* name;
    std::function<void(TavrinoScene&)> arrange;
    Point pointer;
    std::optional<Point> offset;
    PickRole role;
    std::vector<const char*> shown;
    std::vector<const char*> notShown;
  } cases[] = {
      {"the telephone field, a window of its own",
       nullptr,
       {470, 210},
       Point{50, 100},
       PickRole::SearchScreen,
       {"MDI 領域の子ウィンドウ: 0x00000005  クラス \"TFindForm\"  キャプション \"Customer search\"",
        "ポインターの下の部品: 0x00000007  クラス \"TEdit\"  テキスト 0 文字", "設定で見つかる検索画面です。",
        "  オフセット (50, 100) = ポインター (470, 210) - 子ウィンドウの外枠の左上 (420, 110)\n",
        "設定で見つかるメインウィンドウです。"},
       {"MENU_CLASS=", "MAIN_CLASS=", "TEL_POS_X="}},
      {"a control Tavrino draws without a window: the pointer decides",
       nullptr,
       {800, 400},
       Point{380, 290},
       PickRole::SearchScreen,
       {"ポインターの下の部品: 子ウィンドウそのもの", "  オフセット (380, 290) = "},
       {}},
      {"the menu's button",
       nullptr,
       {160, 165},
       Point{50, 55},
       PickRole::MainMenu,
       {"設定で見つかるメインメニューです。", "  オフセット (50, 55) = "},
       {"検索画面です。"}},
      {"a window the settings do not name yet",
       [](TavrinoScene& t) { t.settings.FindCaption = ""; },
       {470, 210},
       Point{50, 100},
       PickRole::Unknown,
       {"  オフセット (50, 100) = "},
       {"検索画面です。", "メインメニューです。"}},
      {"main window not found by the settings: its lines are offered",
       [](TavrinoScene& t) { t.settings.MainCaption = "Tavrino 2"; },
       {470, 210},
       Point{50, 100},
       PickRole::SearchScreen,
       {"設定ではメインウィンドウが見つかりません。", "    MAIN_CLASS=TDemoMain\n    MAIN_CAPTION=Tavrino\n"},
       {}},
      {"a second program like Tavrino in front of the one the settings find",
       [](TavrinoScene& t) {
         const WindowHandle other = t.windows.Add(kNoWindow, "TDemoMain", "Tavrino (test)", {0, 0, 1000, 900});
         const WindowHandle otherMdi = t.windows.Add(other, "MDIClient", "", {4, 30, 996, 896});
         t.windows.Add(otherMdi, "TFindForm", "Customer search", {400, 100, 900, 500});
         t.windows.Get(other).ProcessName = "TavrinoTest.exe";
         // In front, as the last window the user brought up.
         t.windows.InFront[{470, 210}] = other;
       },
       {470, 210},
       Point{70, 110},
       PickRole::SearchScreen,
       {"プロセス \"TavrinoTest.exe\"", "設定で見つかるメインウィンドウとは別のウィンドウです。",
        "    MAIN_CLASS=TDemoMain\n    MAIN_CAPTION=Tavrino (test)\n"},
       {}},
      {"a field inside a panel: the MDI child is the panel's parent",
       [](TavrinoScene& t) {
         const WindowHandle panel = t.windows.Add(t.search, "TPanel", "", {430, 300, 870, 490});
         t.windows.Add(panel, "TDBEdit", "0312345678", {440, 320, 640, 345});
       },
       {450, 330},
       Point{30, 220},
       PickRole::SearchScreen,
       {"ポインターの下の部品: 0x0000000A  クラス \"TDBEdit\"  テキスト 10 文字", "  オフセット (30, 220) = "},
       {"0312345678"}},
      {"the bare MDI area between the children",
       nullptr,
       {600, 600},
       std::nullopt,
       PickRole::Unknown,
       {"ポインターは MDI 領域の子ウィンドウの上にありません。"},
       {"オフセット"}},
      {"another program without an MDI area",
       [](TavrinoScene& t) {
         const WindowHandle memo = t.windows.Add(kNoWindow, "Notepad", "memo", {950, 0, 1250, 300});
         t.windows.Get(memo).ProcessName = "notepad.exe";
       },
       {1000, 100},
       std::nullopt,
       PickRole::Unknown,
       {"クラス \"Notepad\"  キャプション \"memo\"  プロセス \"notepad.exe\"",
        "MDI 領域 (クラス \"MDIClient\" の子ウィンドウ) がありません。"},
       {"MAIN_CLASS=", "オフセット"}},
      {"no window at all under the pointer",
       nullptr,
       {1200, 1000},
       std::nullopt,
       PickRole::Unknown,
       {"ポインターの下にウィンドウがありません。"},
       {"MAIN_CLASS="}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TavrinoScene t;
    t.BuildTavrino();
    if (c.arrange) c.arrange(t);
    const Pick pick = PickAt(t.windows, t.settings, c.pointer);
    EXPECT_EQ(pick.Offset, c.offset);
    EXPECT_EQ(pick.Role, c.role);
    const std::string text = FormatPick(pick, 3, TavrinoScene::Identity);
    EXPECT_TRUE(
        text.starts_with("■ 記録 3  画面 (" + std::to_string(c.pointer.X) + ", " + std::to_string(c.pointer.Y) + ")\n"))
        << text;
    for (const char* line : c.shown) EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    for (const char* line : c.notShown) EXPECT_EQ(text.find(line), std::string::npos) << line << "\n" << text;
  }
}

TEST(PickAt, SendsNothing) {
  TavrinoScene t;
  t.BuildTavrino();
  PickAt(t.windows, t.settings, {470, 210});
  for (const char* call : {"SetWindowTopMost", "SetForegroundWindow", "ShowWindow", "SetCursorPos", "InjectMouseButton",
                           "SendCharacter", "SetPinMark"}) {
    SCOPED_TRACE(call);
    EXPECT_EQ(t.windows.Count(call), 0);
  }
}

// The scene's centres: the menu's button (180, 165) is (70, 55) from the
// menu's frame; on the search screen, clear (480, 155), telephone (540, 212)
// and search (700, 215) are (60, 45), (120, 102) and (280, 105) from its frame.
constexpr Point kMenuButtonAt{180, 165};
constexpr Point kClearAt{480, 155};
constexpr Point kTelAt{540, 212};
constexpr Point kSearchAt{700, 215};

std::string Take(TavrinoScene& t, Calibration& calibration, Point at) {
  return calibration.Take(PickAt(t.windows, t.settings, at), TavrinoScene::Identity);
}

// The [COMMON] section a text holds, from its header to the blank line after it.
std::string CommonSectionIn(const std::string& text) {
  const std::size_t start = text.find("\n[COMMON]\n");
  if (start == std::string::npos) return {};
  return text.substr(start + 1, text.find("\n\n", start + 1) - start);
}

TEST(Calibration, EachPickPrintsTheLinesOfThePointItIsAskedForOnly) {
  TavrinoScene t;
  t.BuildTavrino();
  Calibration calibration(t.settings);
  const struct {
    Point at;
    const char* shown;
    std::vector<const char*> notShown;
    const char* next;
  } picks[] = {
      {kMenuButtonAt,
       "「1 メインメニューのボタン」として記録しました。設定ファイルの行:\n    MENU_CLASS=TMenuForm\n"
       "    MENU_CAPTION=Main menu\n    MENU_BUTTON_POS_X=70\n    MENU_BUTTON_POS_Y=55\n",
       {"FIND_CLASS=", "TEL_POS", "[COMMON]"},
       "次は「2 クリアボタン」(検索画面) を指して F8 キーを押します。"},
      {kClearAt,
       "    FIND_CLASS=TFindForm\n    FIND_CAPTION=Customer search\n    CLEAR_BUTTON_POS_X=60\n"
       "    CLEAR_BUTTON_POS_Y=45\n",
       {"MENU_CLASS=", "TEL_POS", "FIND_BUTTON_POS", "[COMMON]"},
       "次は「3 電話番号欄」"},
      {kTelAt,
       "「3 電話番号欄」として記録しました。設定ファイルの行:\n    TEL_POS_X=120\n    TEL_POS_Y=102\n",
       {"CLEAR_BUTTON_POS", "FIND_BUTTON_POS", "FIND_CLASS=", "[COMMON]"},
       "次は「4 検索ボタン」"},
      {kSearchAt,
       "    FIND_BUTTON_POS_X=280\n    FIND_BUTTON_POS_Y=105\n\n■ [COMMON] セクションの全体",
       {"    TEL_POS"},
       "もう一度記録するときは、「1 メインメニューのボタン」から指します。"},
  };
  for (const auto& pick : picks) {
    SCOPED_TRACE(pick.shown);
    const std::string text = Take(t, calibration, pick.at);
    EXPECT_NE(text.find(pick.shown), std::string::npos) << text;
    EXPECT_NE(text.find(pick.next), std::string::npos) << text;
    for (const char* line : pick.notShown) EXPECT_EQ(text.find(line), std::string::npos) << line << "\n" << text;
  }
  EXPECT_EQ(calibration.Next(), LinkStep::MenuButton);
}

// The section replaces the old one in a file that already holds other values
// (the sample's), and the file then reads as the four points: what stays of
// the old file is [CHECK] and [LOG] only.
TEST(Calibration, TheWholeCommonSectionReplacesTheOldOneAndReadsBackAsThePicks) {
  TavrinoScene t;
  t.BuildTavrino();
  t.windows.Get(t.search).Caption = "Customer search ";  // a blank the reader would drop unless quoted
  t.settings.FindCaption = "Customer search ";
  t.settings.AutoLink = false;
  t.settings.WaitSec = 12;
  Calibration calibration(t.settings);
  std::string last;
  for (const Point at : {kMenuButtonAt, kClearAt, kTelAt, kSearchAt}) last = Take(t, calibration, at);
  const std::string section = CommonSectionIn(last);
  ASSERT_FALSE(section.empty()) << last;
  EXPECT_NE(section.find("FIND_CAPTION=\"Customer search \"\n"), std::string::npos) << section;

  const std::string check = "[CHECK]\r\nSTOP_STEP=2\r\n";
  IniTextReader reader(section + check);
  SettingsReport report;
  const LinkSettings read = LoadSettings(reader, &report);
  LinkSettings expected;
  expected.AutoLink = false;
  expected.WaitSec = 12;
  expected.MainClass = "TDemoMain";
  expected.MainCaption = "Tavrino";
  expected.MenuClass = "TMenuForm";
  expected.MenuCaption = "Main menu";
  expected.MenuButtonPos = {70, 55};
  expected.FindClass = "TFindForm";
  expected.FindCaption = "Customer search ";
  expected.ClearButtonPos = {60, 45};
  expected.TelPos = {120, 102};
  expected.FindButtonPos = {280, 105};
  expected.StopStep = 2;
  EXPECT_EQ(read, expected);
}

TEST(Calibration, RefusesAPickThatCannotStandForThePointAndAsksForItAgain) {
  TavrinoScene t;
  t.BuildTavrino();
  const WindowHandle other = t.windows.Add(kNoWindow, "TDemoMain", "Tavrino (test)", {0, 700, 600, 1000});
  const WindowHandle otherMdi = t.windows.Add(other, "MDIClient", "", {4, 730, 596, 996});
  t.windows.Add(otherMdi, "TFindForm", "Customer search", {10, 740, 590, 990});
  Calibration calibration(t.settings);
  const struct {
    const char* name;
    Point at;
    const char* said;
    LinkStep next;
  } steps[] = {
      {"the bare MDI area", {600, 600}, "この記録は「1 メインメニューのボタン」には使えません。", LinkStep::MenuButton},
      {"the search screen first", kTelAt, "まずメインメニューの、検索画面を開くボタンを指してください。",
       LinkStep::MenuButton},
      {"the menu's button", kMenuButtonAt, "として記録しました。", LinkStep::ClearButton},
      {"the menu again", {300, 300}, "記録したメインメニューの上です。", LinkStep::ClearButton},
      {"another program's search screen",
       {300, 800},
       "記録したメインメニューとは別のプログラムのウィンドウです。",
       LinkStep::ClearButton},
      {"the clear button", kClearAt, "として記録しました。", LinkStep::TelField},
      {"the menu where the telephone field is asked for",
       {300, 300},
       "検索画面の電話番号欄を指してください。",
       LinkStep::TelField},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    const std::string text = Take(t, calibration, step.at);
    EXPECT_NE(text.find(step.said), std::string::npos) << text;
    EXPECT_EQ(calibration.Next(), step.next);
  }
  EXPECT_NE(PickEndText(7, calibration).find("[COMMON] セクションの全体は表示していません"), std::string::npos);
}

// A printed line pasted into the settings file (saved in Shift-JIS, as the
// guide says) must read back as the very caption it was made from, through
// the reader TavrinoLink's settings are held to.
TEST(SettingsLine, ReadsBackAsTheCaptionItWasMadeFrom) {
  const std::string search = "\x8C\xDA\x8B\x71\x8C\x9F\x8D\xF5";  // 顧客検索 in code page 932
  const std::string show = "\x95\x5C\x8E\xA6";                    // 表示: a backslash as a trail byte
  const struct {
    std::string caption;
    std::string line;
  } cases[] = {
      {search, "KEY=" + search},
      {show, "KEY=" + show},
      {"", "KEY="},
      {" " + search, "KEY=\" " + search + "\""},
      {search + "\t", "KEY=\"" + search + "\t\""},
      {"\"" + search + "\"", "KEY=\"\"" + search + "\"\""},
      {"'" + show + "'", "KEY=\"'" + show + "'\""},
      {"\"" + search + "'", "KEY=\"" + search + "'"},
      {"a\"b", "KEY=a\"b"},
      {"; " + search, "KEY=; " + search},
      {"a = b", "KEY=a = b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string line = SettingsLine("KEY", c.caption, TavrinoScene::Identity);
    EXPECT_EQ(line, c.line);
    IniTextReader reader("[S]\r\n" + line + "\r\n");
    EXPECT_EQ(reader.ReadString("S", "KEY"), c.caption);
  }
}

}  // namespace
}  // namespace tavrino
