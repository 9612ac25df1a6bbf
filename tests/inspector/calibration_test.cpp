/*
 * Drives a Calibration through picks on the scripted Tavrino windows and checks the Japanese text
 * that each pick prints. Take turns a screen point into a pick and hands it to the calibration,
 * which remembers which point it asks for next, so the order of the points in each test matters.
 * The tests cover the text of each step, the printed [COMMON] section read back through
 * IniTextReader and LoadSettings, and picks that must be refused without losing what was recorded
 * before.
 */
#include "inspector/calibration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inspector/calibration_texts.h"
#include "inspector/pick.h"
#include "settings/ini_text_reader.h"
#include "settings/settings_file.h"
#include "tests/inspector/calibration_scene.h"
#include "tests/support/tavrino_scene.h"

namespace tavrino {
namespace {

TEST(Calibration, EachPickPrintsTheLinesOfThePointItIsAskedForOnly) {
  TavrinoScene t;
  t.BuildTavrino();
  Calibration calibration(t.settings);
  // The rows share one Calibration and form a sequence: each pick is the one the row before it
  // asked for, so a row cannot be moved or run alone.
  const struct {
    Point at;
    const char* shown;
    // Lines of other points that must not be printed again. The last row looks for TEL_POS with
    // its four blanks of indent, because the whole [COMMON] section printed there holds the same
    // key without the indent.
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
       "    FIND_BUTTON_POS_X=280\n    FIND_BUTTON_POS_Y=105\n  [CONTROLS] の行 (位置の下の部品):\n"
       "    FIND_BUTTON_CLASS=TButton\n    FIND_BUTTON_TEXT=Search\n\n■ [COMMON] セクションの全体",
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
  // After the fourth point the calibration starts over, so a further pick would be taken for the
  // menu's button.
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
  // These two values belong to no pick. They can reach the expected settings below only if the
  // printed section carries them over from the settings the calibration was given.
  t.settings.AutoLink = false;
  t.settings.WaitSec = 12;
  Calibration calibration(t.settings);
  std::string last;
  // Only the text of the fourth pick is kept, since the whole section is not printed before all
  // four points are recorded.
  for (const Point at : {kMenuButtonAt, kClearAt, kTelAt, kSearchAt}) last = Take(t, calibration, at);
  const std::string section = SectionIn(last, "[COMMON]");
  ASSERT_FALSE(section.empty()) << last;
  EXPECT_NE(section.find("FIND_CAPTION=\"Customer search \"\n"), std::string::npos) << section;

  const std::string check = "[CHECK]\r\nSTOP_STEP=2\r\n";
  // SectionIn keeps the newline that ends the section's last line, so [CHECK] starts on a line of
  // its own.
  IniTextReader reader(section + check);
  SettingsReport report;
  const LinkSettings read = LoadSettings(reader, &report);
  // Starts from the defaults, so a key wrongly added to the section would show up as a difference
  // too. The control settings stay at their defaults because [CONTROLS] is not part of the text
  // read here.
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
  // A second program with the same class names, below the scene's own windows. The point (300,
  // 800) falls in its search screen, so class and caption alone cannot tell that pick from a valid
  // one.
  const WindowHandle other = t.windows.Add(kNoWindow, "TDemoMain", "Tavrino (test)", {0, 700, 600, 1000});
  const WindowHandle otherMdi = t.windows.Add(other, "MDIClient", "", {4, 730, 596, 996});
  t.windows.Add(otherMdi, "TFindForm", "Customer search", {10, 740, 590, 990});
  Calibration calibration(t.settings);
  const struct {
    const char* name;
    Point at;
    const char* said;
    // What is asked for after the pick: a refused pick leaves it as it was, an accepted one moves
    // it on. The point (300, 300) comes twice because the refusal differs with the point being
    // asked for.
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
  // Two of the seven picks were recorded, so the telephone field and the search button are still
  // open and the closing text has to say that the whole section was not shown.
  EXPECT_NE(PickEndText(7, calibration).find("[COMMON] セクションの全体は表示していません"), std::string::npos);
}

}  // namespace
}  // namespace tavrino
