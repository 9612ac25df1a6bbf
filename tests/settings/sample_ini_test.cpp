// The sample settings file shipped in the release package must load to the
// values its comments promise: an administrator copies it to TavrinoLink.ini
// and expects the demo application to link with it unchanged.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "settings/settings_file.h"

namespace tavrino {
namespace {

// The file lives at the top of the source tree; this test sits two folders
// below it. Ninja hands the compiler absolute paths, so __FILE__ is one.
std::string SampleIniPath() {
  return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "TavrinoLink.sample.ini")
      .string();
}

class SampleIni : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(m_path)) << m_path;
    m_settings = LoadSettingsFile(m_path);
  }

  std::string m_path = SampleIniPath();
  LinkSettings m_settings;
};

TEST_F(SampleIni, TextsAreTheDemoApplicationsClassesAndCaptions) {
  // The captions are code page 932 bytes, as the profile reader hands them to
  // the A functions: タヴリノ, メインメニュー, 顧客検索.
  struct Case {
    const char* key;
    std::string actual;
    std::string expected;
  };
  const Case cases[] = {
      {"MAIN_CAPTION", m_settings.MainCaption, "\x83\x5E\x83\x94\x83\x8A\x83\x6D"},
      {"MAIN_CLASS", m_settings.MainClass, "TfrmTavrinoMain"},
      {"MENU_CAPTION", m_settings.MenuCaption, "\x83\x81\x83\x43\x83\x93\x83\x81\x83\x6A\x83\x85\x81\x5B"},
      {"MENU_CLASS", m_settings.MenuClass, "TfrmMainMenu"},
      {"FIND_CAPTION", m_settings.FindCaption, "\x8C\xDA\x8B\x71\x8C\x9F\x8D\xF5"},
      {"FIND_CLASS", m_settings.FindClass, "TfrmCustomerSearch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(c.actual, c.expected);
  }
}

// AUTO_LINK, WAIT_SEC and STOP_STEP equal their defaults, so a missing key
// would pass here; the package's format check makes sure each key is written
// in its section.
TEST_F(SampleIni, NumbersAreTheDemoApplicationsOffsetsAndTheDefaults) {
  struct Case {
    const char* key;
    std::int32_t actual;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"AUTO_LINK", m_settings.AutoLink ? 1 : 0, 1},
      {"WAIT_SEC", m_settings.WaitSec, 30},
      {"MENU_BUTTON_POS_X", m_settings.MenuButtonPos.X, 154},
      {"MENU_BUTTON_POS_Y", m_settings.MenuButtonPos.Y, 107},
      {"TEL_POS_X", m_settings.TelPos.X, 244},
      {"TEL_POS_Y", m_settings.TelPos.Y, 56},
      {"CLEAR_BUTTON_POS_X", m_settings.ClearButtonPos.X, 79},
      {"CLEAR_BUTTON_POS_Y", m_settings.ClearButtonPos.Y, 151},
      {"FIND_BUTTON_POS_X", m_settings.FindButtonPos.X, 209},
      {"FIND_BUTTON_POS_Y", m_settings.FindButtonPos.Y, 151},
      {"STOP_STEP", m_settings.StopStep, 0},
      {"VERIFY", static_cast<int>(m_settings.Verify), 1},
      {"ADAPTIVE", m_settings.Adaptive ? 1 : 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(c.actual, c.expected);
  }
}

// Every key is written out, so an administrator sees each one; the log ships
// switched off, since it holds callers' numbers.
TEST_F(SampleIni, WritesEveryKeyAndLeavesTheLogOff) {
  SettingsReport report;
  LoadSettingsFile(m_path, &report);
  EXPECT_EQ(LoadLogSettingsFile(m_path, &report), LogSettings{});
  // [NUMBER] is there as an example to switch on, commented out.
  EXPECT_EQ(LoadNumberSettingsFile(m_path), NumberSettings{});
  // The error box offers 再試行 only when an administrator asks for it.
  EXPECT_EQ(LoadMessageSettingsFile(m_path, &report), MessageSettings{});
  ASSERT_EQ(report.Keys.size(), 31u);
  for (const SettingsKeyStatus& key : report.Keys) {
    EXPECT_EQ(key.State, KeyState::Found) << key.Section << " " << key.Key;
  }
}

}  // namespace
}  // namespace tavrino
