#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "settings/ini_text_reader.h"

namespace tavrino {
namespace {

struct ConversionCase {
  std::string text;
  std::optional<std::int32_t> expected;
};

TEST(ConvertInteger, AcceptsOnlyWholeNumbers) {
  const ConversionCase cases[] = {
      {"12", 12},
      {"0012", 12},
      {"+12", 12},
      {"-12", -12},
      {"0", 0},
      {"-0", 0},
      {"0x1F", 31},
      {"0X1f", 31},
      {"$1F", 31},
      {"x1F", 31},
      {"X1f", 31},
      {"+$1F", 31},
      {"$FFFFFFFF", -1},
      {"$80000000", INT32_MIN},
      {"$7FFFFFFF", INT32_MAX},
      {"-$10", -16},
      {"-0x10", -16},
      {"-$80000000", INT32_MIN},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"000000000002147483647", INT32_MAX},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      // Eight significant hex digits at most; leading zeros do not count.
      {"$00000000FFFFFFFF", -1},
      {"$100000000", std::nullopt},
      {"$FFFFFFFF0", std::nullopt},
      {"12abc", std::nullopt},
      {"1.5", std::nullopt},
      {"1,000", std::nullopt},
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"x", std::nullopt},
      {"-$", std::nullopt},
      {"$G", std::nullopt},
      {"0x0x1", std::nullopt},
      {"00x1", std::nullopt},
      {"$-1", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"+-1", std::nullopt},
      {"--1", std::nullopt},
      // Leading spaces (code 32) only; nothing after the digits.
      {"   12", 12},
      {"  -$10", -16},
      {" 0x1F", 31},
      {"- 12", std::nullopt},
      {"+ 12", std::nullopt},
      {"12 ", std::nullopt},
      {"\t12", std::nullopt},
      {"\xA0" "12", std::nullopt},
      {"\x81\x40" "12", std::nullopt},  // a full-width space
      {"\x82\x50\x82\x51", std::nullopt},  // full-width digits
      {std::string("12\0", 3), std::nullopt},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE("text [" + c.text + "]");
    EXPECT_EQ(ConvertInteger(c.text), c.expected);
  }
}

struct PathCase {
  std::string modulePath;
  std::string expected;
};

TEST(SettingsFilePath, ReplacesTheExtensionOfTheFileName) {
  const PathCase cases[] = {
      {R"(C:\Tools\TavrinoLink.exe)", R"(C:\Tools\TavrinoLink.ini)"},
      {R"(C:\Tools\Link.Copy.exe)", R"(C:\Tools\Link.Copy.ini)"},
      {R"(C:\Tools\TavrinoLink)", R"(C:\Tools\TavrinoLink.ini)"},
      {R"(C:\Tools.v2\TavrinoLink)", R"(C:\Tools.v2\TavrinoLink.ini)"},
      {R"(C:\Tools\TavrinoLink.)", R"(C:\Tools\TavrinoLink.ini)"},
      {R"(C:\Tools\.exe)", R"(C:\Tools\.ini)"},
      {"C:Link.exe", "C:Link.ini"},
      {"D.x:Link", "D.x:Link.ini"},
      // "/" does not end a folder name.
      {R"(C:\Tools/v1.2/Link)", R"(C:\Tools/v1.ini)"},
      {R"(\\server\share.d\Link.exe)", R"(\\server\share.d\Link.ini)"},
      {"\x83\x5C\x83\x74\x83\x67\\Link.exe", "\x83\x5C\x83\x74\x83\x67\\Link.ini"},  // "ソフト\"
      {"", ".ini"},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE("module path [" + c.modulePath + "]");
    EXPECT_EQ(SettingsFilePath(c.modulePath), c.expected);
  }
}

struct IntegerKeyCase {
  std::string value;
  std::int32_t expected;
};

TEST(ReadInteger, ReplacesALeading0xAndFallsBackToTheDefault) {
  const IntegerKeyCase cases[] = {
      {"0x1F", 31},
      {"0X1f", 31},
      {"0x", -7},
      {"0X", -7},
      {"0xG", -7},
      {"0x0x1", -7},
      {"0xFFFFFFFF", -1},
      {"\" 12\"", 12},
      {"\"12 \"", -7},
      {"'-$10'", -16},
      {"abc", -7},
      {"", -7},
  };
  for (const IntegerKeyCase& c : cases) {
    SCOPED_TRACE("value [" + c.value + "]");
    IniTextReader reader("[S]\nK=" + c.value + "\n");
    EXPECT_EQ(ReadInteger(reader, "S", "K", -7), c.expected);
  }
  IniTextReader empty("");
  EXPECT_EQ(ReadInteger(empty, "S", "K", 30), 30);
}

LinkSettings Defaults() { return LinkSettings{}; }

TEST(LoadSettings, DefaultsWithoutAFile) {
  LinkSettings s = LoadSettingsFile("/nonexistent/folder/TavrinoLink.ini");
  EXPECT_EQ(s, Defaults());
  EXPECT_TRUE(s.AutoLink);
  EXPECT_EQ(s.WaitSec, 30);
  EXPECT_EQ(s.StopStep, 0);
  EXPECT_EQ(s.MainClass, "");
}

TEST(LoadSettings, ReadsEveryKey) {
  IniTextReader reader(
      "[COMMON]\r\n"
      "AUTO_LINK=0\r\n"
      "WAIT_SEC=5\r\n"
      "MAIN_CAPTION=\x83\x5E\x83\x94\x83\x8A\x83\x6D\r\n"  // "タヴリノ"
      "MAIN_CLASS=TMainForm\r\n"
      "MENU_CAPTION=Menu\r\n"
      "MENU_CLASS=TMenuForm\r\n"
      "MENU_BUTTON_POS_X=10\r\n"
      "MENU_BUTTON_POS_Y=-20\r\n"
      "FIND_CAPTION=Find\r\n"
      "FIND_CLASS=TFindForm\r\n"
      "TEL_POS_X=$10\r\n"
      "TEL_POS_Y=0x20\r\n"
      "CLEAR_BUTTON_POS_X=5\r\n"
      "CLEAR_BUTTON_POS_Y=6\r\n"
      "FIND_BUTTON_POS_X=7\r\n"
      "FIND_BUTTON_POS_Y=8\r\n"
      "[CHECK]\r\n"
      "STOP_STEP=3\r\n");
  LinkSettings expected;
  expected.AutoLink = false;
  expected.WaitSec = 5;
  expected.MainCaption = "\x83\x5E\x83\x94\x83\x8A\x83\x6D";
  expected.MainClass = "TMainForm";
  expected.MenuCaption = "Menu";
  expected.MenuClass = "TMenuForm";
  expected.MenuButtonPos = {10, -20};
  expected.FindCaption = "Find";
  expected.FindClass = "TFindForm";
  expected.TelPos = {16, 32};
  expected.ClearButtonPos = {5, 6};
  expected.FindButtonPos = {7, 8};
  expected.StopStep = 3;
  EXPECT_EQ(LoadSettings(reader), expected);
}

struct AutoLinkCase {
  std::string value;
  bool autoLink;
};

TEST(LoadSettings, AutoLinkIsTrueOnlyForTheIntegerOne) {
  const AutoLinkCase cases[] = {
      {"1", true}, {"0", false}, {"2", false}, {"-1", false}, {"yes", true}, {"", true},
      {"0x1", true}, {"$1", true}, {"01", true}, {"1 ", true}, {"\" 1\"", true}, {"1.0", true},
      {"0x0", false}, {"$FFFFFFFF", false},
  };
  for (const AutoLinkCase& c : cases) {
    SCOPED_TRACE("AUTO_LINK=" + c.value);
    IniTextReader reader("[COMMON]\nAUTO_LINK=" + c.value + "\n");
    EXPECT_EQ(LoadSettings(reader).AutoLink, c.autoLink);
  }
}

TEST(LoadSettings, BadNumbersGiveTheDefaults) {
  IniTextReader reader("[COMMON]\nWAIT_SEC=abc\nTEL_POS_X=1.5\nTEL_POS_Y=12abc\n[CHECK]\nSTOP_STEP=2147483648\n");
  EXPECT_EQ(LoadSettings(reader), Defaults());
}

TEST(LoadSettings, StopStepIsReadOnlyFromCheck) {
  IniTextReader misplaced("[COMMON]\nSTOP_STEP=2\n");
  EXPECT_EQ(LoadSettings(misplaced).StopStep, 0);
  IniTextReader placed("[COMMON]\nWAIT_SEC=0\n[CHECK]\nSTOP_STEP=2\n");
  EXPECT_EQ(LoadSettings(placed).StopStep, 2);
  EXPECT_EQ(LoadSettings(placed).WaitSec, 0);
}

TEST(LoadSettings, LowerCaseNamesBlanksAndQuotes) {
  IniTextReader reader(
      "; written by hand\n"
      "[common]\n"
      "  main_caption =   \x83\x5E\x83\x94\x83\x8A\x83\x6D \t\n"
      "Main_Class = \" TMain Form \"\n"
      "wait_sec = ' 12'\n"
      "[check]\n"
      "stop_step\t=\t4\n");
  LinkSettings s = LoadSettings(reader);
  EXPECT_EQ(s.MainCaption, "\x83\x5E\x83\x94\x83\x8A\x83\x6D");
  EXPECT_EQ(s.MainClass, " TMain Form ");
  EXPECT_EQ(s.WaitSec, 12);
  EXPECT_EQ(s.StopStep, 4);
}

}  // namespace
}  // namespace tavrino
