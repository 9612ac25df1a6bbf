// Pick mode records the control under each point as [CONTROLS], and the
// section it prints reads back as what the link then compares.

#include <gtest/gtest.h>

#include <string>

#include "driver/control_check.h"
#include "inspector/calibration.h"
#include "inspector/calibration_texts.h"
#include "inspector/pick.h"
#include "settings/ini_text_reader.h"
#include "settings/settings_file.h"
#include "tests/inspector/calibration_scene.h"
#include "tests/support/tavrino_scene.h"

namespace tavrino {
namespace {

// On the search screen, on no control of its own.
constexpr Point kBareSearchAt{800, 400};

TEST(Calibration, RecordsTheControlUnderEachPointAsControls) {
  TavrinoScene t;
  t.BuildTavrino();
  t.windows.Get(t.telField).Caption = "0312345678";  // a caller's number is never recorded
  Calibration calibration(t.settings);
  std::string last;
  for (const Point at : {kMenuButtonAt, kClearAt, kTelAt, kSearchAt}) last = Take(t, calibration, at);
  const std::string section = SectionIn(last, "[CONTROLS]");
  ASSERT_FALSE(section.empty()) << last;
  EXPECT_EQ(section.find("0312345678"), std::string::npos) << section;

  IniTextReader reader("[COMMON]\r\n[CONTROLS]\r\n" + section.substr(section.find('\n') + 1));
  const ControlSettings expected{"TButton", "Search screen", "TButton", "Clear", "TEdit", "TButton", "Search"};
  EXPECT_EQ(LoadSettings(reader).Controls, expected);
  EXPECT_EQ(calibration.Result().Controls, expected);
  EXPECT_NE(last.find("[CONTROLS] の見出しから次のセクションの前までを、次の行で置き換えます"), std::string::npos);

  // What was recorded is what the inspector's report finds there.
  t.settings.Controls = expected;
  for (const auto& point : t.Inspected().Points) {
    SCOPED_TRACE(NumberedStepName(point.Step));
    EXPECT_EQ(point.Control.Match, ControlMatch::Matches);
  }
}

TEST(Calibration, AControlWithoutAWindowOfItsOwnNamesTheScreen) {
  TavrinoScene t;
  t.BuildTavrino();
  Calibration calibration(t.settings);
  Take(t, calibration, kMenuButtonAt);
  const std::string text = Take(t, calibration, kBareSearchAt);
  EXPECT_NE(text.find("CLEAR_BUTTON_CLASS=TFindForm\n    CLEAR_BUTTON_TEXT=\n"), std::string::npos) << text;
  EXPECT_NE(text.find("この部品はウィンドウを持たないため、画面そのもののクラスを記録しました"), std::string::npos)
      << text;
}

}  // namespace
}  // namespace tavrino
