/*
 * Fixes how ini text becomes typed settings and a report on each key. Most tests put a small file
 * in memory into an IniTextReader, pass it to one of the Load functions and compare the returned
 * struct with an expected one. Where a SettingsReport is passed along, its entries are checked
 * too, for the small sections by position, so the order in which those keys are reported is part
 * of what is held here. ConvertInteger, SettingsFilePath and PathBesideSettings are tested as
 * plain string functions, without a reader.
 */
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "settings/ini_text_reader.h"

namespace tavrino {
namespace {

// An expected nullopt means the whole text is refused: "12abc" does not give 12.
struct ConversionCase {
  std::string text;
  std::optional<std::int32_t> expected;
};

// Accepted text is leading spaces, one optional sign, an optional hex prefix ($, x, X, 0x or 0X)
// and then digits up to the very end. Decimal is checked against the signed range, so 2147483648
// is refused, while hex fills 32 bits as a pattern: $80000000 is INT32_MIN and $FFFFFFFF is -1.
// The sign applies after the prefix is read, so -$10 is -16, but $-1 is refused.
TEST(ConvertInteger, AcceptsOnlyWholeNumbers) {
  // Some literals are split after a hex escape because the escape would otherwise swallow the
  // digits that follow: "\xA012" is one escape, not the byte A0 and then "12".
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
      {"\xA0"
       "12",
       std::nullopt},
      {"\x81\x40"
       "12",
       std::nullopt},                      // a full-width space
      {"\x82\x50\x82\x51", std::nullopt},  // full-width digits
      {std::string("12\0", 3), std::nullopt},
  };
  // The last case is built with an explicit length of 3 to keep its NUL byte. From the bare
  // literal the string would end at "12" and convert.
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE("text [" + c.text + "]");
    EXPECT_EQ(ConvertInteger(c.text), c.expected);
  }
}

struct PathCase {
  std::string modulePath;
  std::string expected;
};

// Only a dot after the last backslash or colon starts an extension. In D.x:Link the dot comes
// before the colon, so .ini is appended; in C:\Tools/v1.2/Link the slash is no boundary, so the
// cut falls at the dot of v1.2 and the rest of the path goes with it.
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
      // Paths are UTF-8, where no byte of ソ is a backslash (in Shift-JIS its
      // second byte is).
      {R"(C:\ツール\ソフト連携.exe)", R"(C:\ツール\ソフト連携.ini)"},
      {"\x83\x5C\x83\x74\x83\x67\\Link.exe", "\x83\x5C\x83\x74\x83\x67\\Link.ini"},  // "ソフト\"
      {"", ".ini"},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE("module path [" + c.modulePath + "]");
    EXPECT_EQ(SettingsFilePath(c.modulePath), c.expected);
  }
}

// The value is what stands after the equals sign, before the reader has dropped blanks and quotes.
struct IntegerKeyCase {
  std::string value;
  std::int32_t expected;
};

// WAIT_SEC stands for every integer key: they are all read the same way.
TEST(LoadSettings, IntegerKeysTakeALeading0xAndFallBackToTheDefault) {
  // Each value passes two stages: the reader trims it and takes off a pair of quotes, then the
  // conversion runs on what is left. Quoted " 12" arrives with its leading space and gives 12;
  // quoted "12 " keeps its trailing space, is refused and ends at 30. 0xFFFFFFFF is loaded as -1,
  // so loading sets no lower limit on the seconds.
  const IntegerKeyCase cases[] = {
      {"0x1F", 31},       {"0X1f", 31},    {"0x", 30},      {"0X", 30},      {"0xG", 30}, {"0x0x1", 30},
      {"0xFFFFFFFF", -1}, {"\" 12\"", 12}, {"\"12 \"", 30}, {"'-$10'", -16}, {"abc", 30}, {"", 30},
  };
  for (const IntegerKeyCase& c : cases) {
    SCOPED_TRACE("value [" + c.value + "]");
    IniTextReader reader("[COMMON]\nWAIT_SEC=" + c.value + "\n");
    EXPECT_EQ(LoadSettings(reader).WaitSec, c.expected);
  }
  // An absent key ends at the same 30 as one that does not convert.
  IniTextReader empty("");
  EXPECT_EQ(LoadSettings(empty).WaitSec, 30);
}

// The reference for "nothing was read". It follows the struct, so a changed default moves both
// sides of a comparison; only the tests that spell out values such as 30 notice such a change.
LinkSettings Defaults() { return LinkSettings{}; }

// A file that does not exist is no error for the caller: it gives the same settings as an empty
// one.
TEST(LoadSettings, DefaultsWithoutAFile) {
  LinkSettings s = LoadSettingsFile("/nonexistent/folder/TavrinoLink.ini");
  EXPECT_EQ(s, Defaults());
  // Spelled out because the comparison above would still hold if a default itself changed.
  EXPECT_TRUE(s.AutoLink);
  EXPECT_EQ(s.WaitSec, 30);
  EXPECT_EQ(s.StopStep, 0);
  EXPECT_EQ(s.MainClass, "");
}

// The values differ from the defaults, and X differs from Y in each point, so a key left unread or
// a swapped pair makes the structs unequal. The [CONTROLS] keys are not in this text and have a
// test of their own.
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
      "STOP_STEP=3\r\n"
      "VERIFY=2\r\n"
      "[TARGET]\r\n"
      "PROCESS=C:\\Tavrino\\Tavrino.exe\r\n"
      "[PACING]\r\n"
      "ADAPTIVE=1\r\n");
  // Starts from the defaults, so Controls, which is not assigned below, must come back from the
  // loader untouched.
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
  // $10 is 16 and 0x20 is 32: both hex spellings work for positions.
  expected.TelPos = {16, 32};
  expected.ClearButtonPos = {5, 6};
  expected.FindButtonPos = {7, 8};
  expected.StopStep = 3;
  expected.Verify = VerifyMode::Required;
  expected.Process = "C:\\Tavrino\\Tavrino.exe";
  expected.Adaptive = true;
  EXPECT_EQ(LoadSettings(reader), expected);
}

// Only the integer 1 waits for what each pause is for; the fixed pauses stay
// for everything else, a key outside [PACING] included.
TEST(LoadSettings, AdaptivePacingOnlyForTheIntegerOne) {
  // The third row shows that section and key names match in any case, and that the converted
  // number is compared, not the text: $1 counts as 1.
  const struct {
    const char* file;
    bool adaptive;
  } cases[] = {
      {"", false},
      {"[PACING]\nADAPTIVE=1\n", true},
      {"[pacing]\nadaptive=$1\n", true},
      {"[PACING]\nADAPTIVE=0\n", false},
      {"[PACING]\nADAPTIVE=2\n", false},
      {"[PACING]\nADAPTIVE=yes\n", false},
      {"[COMMON]\nADAPTIVE=1\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    IniTextReader reader(c.file);
    EXPECT_EQ(LoadSettings(reader).Adaptive, c.adaptive);
  }
}

struct AutoLinkCase {
  std::string value;
  bool autoLink;
};

// There are two ways to true: the value converts to 1, or it does not convert at all and the
// default of 1 steps in. So "yes", "1.0" and an empty value link automatically, while 2 and -1 are
// real numbers other than 1 and do not. $FFFFFFFF is -1 and falls in the second group.
TEST(LoadSettings, AutoLinkIsTrueOnlyForTheIntegerOne) {
  const AutoLinkCase cases[] = {
      {"1", true},  {"0", false}, {"2", false}, {"-1", false},    {"yes", true}, {"", true},     {"0x1", true},
      {"$1", true}, {"01", true}, {"1 ", true}, {"\" 1\"", true}, {"1.0", true}, {"0x0", false}, {"$FFFFFFFF", false},
  };
  for (const AutoLinkCase& c : cases) {
    SCOPED_TRACE("AUTO_LINK=" + c.value);
    IniTextReader reader("[COMMON]\nAUTO_LINK=" + c.value + "\n");
    EXPECT_EQ(LoadSettings(reader).AutoLink, c.autoLink);
  }
}

// The four values fail for different reasons: letters, a fraction, digits followed by letters, and
// one more than INT32_MAX. No usable part is kept, so TEL_POS_Y=12abc gives 0 and not 12.
TEST(LoadSettings, BadNumbersGiveTheDefaults) {
  IniTextReader reader("[COMMON]\nWAIT_SEC=abc\nTEL_POS_X=1.5\nTEL_POS_Y=12abc\n[CHECK]\nSTOP_STEP=2147483648\n");
  EXPECT_EQ(LoadSettings(reader), Defaults());
}

// Only 0 turns the field check off and only 2 makes it required: any other
// value, one that is not a number included, keeps the check of a text box.
TEST(LoadSettings, VerifyIsOnUnlessZero) {
  // The last two rows put the key under [COMMON], where it is not read, so even 0 and 2 leave the
  // default TextBox.
  const struct {
    const char* file;
    VerifyMode verify;
  } cases[] = {
      {"", VerifyMode::TextBox},
      {"[CHECK]\nVERIFY=0\n", VerifyMode::Off},
      {"[CHECK]\nVERIFY=$0\n", VerifyMode::Off},
      {"[CHECK]\nVERIFY=1\n", VerifyMode::TextBox},
      {"[CHECK]\nVERIFY=2\n", VerifyMode::Required},
      {"[CHECK]\nVERIFY=$2\n", VerifyMode::Required},
      {"[CHECK]\nVERIFY=3\n", VerifyMode::TextBox},
      {"[CHECK]\nVERIFY=-1\n", VerifyMode::TextBox},
      {"[CHECK]\nVERIFY=off\n", VerifyMode::TextBox},
      {"[COMMON]\nVERIFY=0\n", VerifyMode::TextBox},
      {"[COMMON]\nVERIFY=2\n", VerifyMode::TextBox},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    IniTextReader reader(c.file);
    EXPECT_EQ(LoadSettings(reader).Verify, c.verify);
  }
}

TEST(LoadSettings, StopStepIsReadOnlyFromCheck) {
  IniTextReader misplaced("[COMMON]\nSTOP_STEP=2\n");
  EXPECT_EQ(LoadSettings(misplaced).StopStep, 0);
  IniTextReader placed("[COMMON]\nWAIT_SEC=0\n[CHECK]\nSTOP_STEP=2\n");
  // The same reader is loaded twice: reading uses nothing up, so a second pass sees the same keys.
  EXPECT_EQ(LoadSettings(placed).StopStep, 2);
  // A written 0 is a value of its own and must not be taken for a missing key, which would give
  // 30.
  EXPECT_EQ(LoadSettings(placed).WaitSec, 0);
}

// Blanks and tabs around names and values are dropped, but blanks inside quotes belong to the
// value. MAIN_CLASS therefore keeps a space at each end, while the space kept in ' 12' is skipped
// later by the integer conversion.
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

// The text is the value as the reader hands it over, without outer blanks and quotes. The number
// is the one the loader goes on with: the default when the key is missing or invalid, and nullopt
// for a text key, which has no number.
struct KeyStatusCase {
  std::string file;
  std::string key;
  KeyState state;
  std::string text;
  std::optional<std::int32_t> number;
};

// What the diagnostic log says about each key: the three states, for text and
// integer keys, through the reader's own rules of sections, quotes and blanks.
TEST(LoadSettings, ReportsEachKeyFoundMissingOrInvalid) {
  // A line without an equals sign counts as missing, while an empty value after one is invalid for
  // an integer key and found for a text key. The number is reported before it is given a meaning:
  // AUTO_LINK=2 is found with 2, although the setting made from it is false.
  const KeyStatusCase cases[] = {
      {"[COMMON]\nWAIT_SEC=12\n", "WAIT_SEC", KeyState::Found, "12", 12},
      {"[COMMON]\nWAIT_SEC=0x1E\n", "WAIT_SEC", KeyState::Found, "0x1E", 30},
      {"[COMMON]\nWAIT_SEC=' 7'\n", "WAIT_SEC", KeyState::Found, " 7", 7},
      {"[COMMON]\nWAIT_SEC=abc\n", "WAIT_SEC", KeyState::Invalid, "abc", 30},
      {"[COMMON]\nWAIT_SEC=12 abc\n", "WAIT_SEC", KeyState::Invalid, "12 abc", 30},
      {"[COMMON]\nWAIT_SEC=\"12 \"\n", "WAIT_SEC", KeyState::Invalid, "12 ", 30},
      {"[COMMON]\nWAIT_SEC=\n", "WAIT_SEC", KeyState::Invalid, "", 30},
      {"[COMMON]\nWAIT_SEC\n", "WAIT_SEC", KeyState::Missing, "", 30},
      {"[COMMON]\n;WAIT_SEC=5\n", "WAIT_SEC", KeyState::Missing, "", 30},
      {"[OTHER]\nWAIT_SEC=5\n", "WAIT_SEC", KeyState::Missing, "", 30},
      {"", "WAIT_SEC", KeyState::Missing, "", 30},
      {"[COMMON]\nAUTO_LINK=yes\n", "AUTO_LINK", KeyState::Invalid, "yes", 1},
      {"[COMMON]\nAUTO_LINK=2\n", "AUTO_LINK", KeyState::Found, "2", 2},
      {"[COMMON]\nTEL_POS_Y=-$10\n", "TEL_POS_Y", KeyState::Found, "-$10", -16},
      {"[COMMON]\nTEL_POS_Y=1.5\n", "TEL_POS_Y", KeyState::Invalid, "1.5", 0},
      {"[COMMON]\nSTOP_STEP=2\n", "STOP_STEP", KeyState::Missing, "", 0},
      {"[check]\nstop_step=2\n", "STOP_STEP", KeyState::Found, "2", 2},
      {"[COMMON]\nMAIN_CLASS=TfrmMain\n", "MAIN_CLASS", KeyState::Found, "TfrmMain", std::nullopt},
      // A text key written empty is found: the log tells it from a forgotten one.
      {"[COMMON]\nMAIN_CLASS=\n", "MAIN_CLASS", KeyState::Found, "", std::nullopt},
      {"[COMMON]\nMAIN_CLASS=\"\"\n", "MAIN_CLASS", KeyState::Found, "", std::nullopt},
      {"[COMMON]\nMAIN_CLASS\n", "MAIN_CLASS", KeyState::Missing, "", std::nullopt},
      {"[COMMON]\nMAIN_CAPTION= \x83\x5E\x83\x94 \n", "MAIN_CAPTION", KeyState::Found, "\x83\x5E\x83\x94",
       std::nullopt},
  };
  for (const KeyStatusCase& c : cases) {
    SCOPED_TRACE(c.file + " -> " + c.key);
    IniTextReader reader(c.file);
    SettingsReport report;
    // The returned settings are dropped on purpose; only the report is looked at.
    LoadSettings(reader, &report);
    // The key name is enough to find the entry, because no name occurs twice in the report, which
    // the next test holds.
    const auto it = std::find_if(report.Keys.begin(), report.Keys.end(),
                                 [&](const SettingsKeyStatus& k) { return k.Key == c.key; });
    // Must stop the test here, since the lines below dereference the iterator.
    ASSERT_NE(it, report.Keys.end());
    EXPECT_EQ(it->State, c.state);
    EXPECT_EQ(it->Text, c.text);
    EXPECT_EQ(it->Number, c.number);
  }
}

TEST(LoadSettings, ReportNamesEveryKeyOnceInItsSectionAndMatchesTheValuesUsed) {
  IniTextReader reader("[COMMON]\nWAIT_SEC=abc\nTEL_POS_X=12\nMAIN_CLASS=T\n[CHECK]\nSTOP_STEP=3\n");
  SettingsReport report;
  const LinkSettings settings = LoadSettings(reader, &report);
  // 16 keys from [COMMON], 2 from [CHECK], 1 from [TARGET], 1 from [PACING] and 7 from [CONTROLS].
  // A new key read by LoadSettings changes this number, and also needs a branch below if its
  // section is not [COMMON].
  ASSERT_EQ(report.Keys.size(), 27u);
  std::vector<std::string> names;
  for (const SettingsKeyStatus& key : report.Keys) {
    // The _CLASS ending alone does not tell the section: the classes of the three windows are in
    // [COMMON], those of the controls inside them in [CONTROLS].
    const bool control = key.Key.ends_with("_CLASS") && key.Key != "MAIN_CLASS" && key.Key != "MENU_CLASS" &&
                         key.Key != "FIND_CLASS";
    const std::string section = key.Key == "STOP_STEP" || key.Key == "VERIFY" ? "CHECK"
                                : key.Key == "PROCESS"                        ? "TARGET"
                                : control || key.Key.ends_with("_TEXT")       ? "CONTROLS"
                                : key.Key == "ADAPTIVE"                       ? "PACING"
                                                                              : "COMMON";
    EXPECT_EQ(key.Section, section) << key.Key;
    names.push_back(key.Key);
  }
  // std::unique only finds equal neighbours, so the names are sorted first. It returns the end
  // only when there was no duplicate.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());

  // Reading with a report changes nothing the link uses.
  IniTextReader again("[COMMON]\nWAIT_SEC=abc\nTEL_POS_X=12\nMAIN_CLASS=T\n[CHECK]\nSTOP_STEP=3\n");
  EXPECT_EQ(LoadSettings(again), settings);
  EXPECT_EQ(settings.WaitSec, 30);
  EXPECT_EQ(settings.TelPos.X, 12);
  EXPECT_EQ(settings.StopStep, 3);
}

// TEL_CLASS under [COMMON] is ignored, although MAIN_CLASS beside it belongs there.
TEST(LoadSettings, ControlsAreReadFromTheirOwnSectionAndEmptyWithoutIt) {
  IniTextReader without("[COMMON]\nMAIN_CLASS=T\nTEL_CLASS=Edit\n");
  EXPECT_EQ(LoadSettings(without).Controls, ControlSettings{});

  IniTextReader with(
      "[controls]\nmenu_button_class=Button\nMENU_BUTTON_TEXT=\"顧客検索(&S)\"\nCLEAR_BUTTON_CLASS=  Button  \n"
      "CLEAR_BUTTON_TEXT=クリア(&C)\nTEL_CLASS=Edit\nFIND_BUTTON_CLASS=Button\nFIND_BUTTON_TEXT=\n");
  // Filled by position: class and text of the menu button, class and text of the clear button,
  // class of the telephone field, then class and text of the find button. Reordering the struct's
  // members would silently change what this expects.
  const ControlSettings expected{"Button", "顧客検索(&S)", "Button", "クリア(&C)", "Edit", "Button", ""};
  EXPECT_EQ(LoadSettings(with).Controls, expected);
}

// The two states belong to FILE and FULL_NUMBER; EVENTLOG is checked in a test of its own.
struct LogCase {
  std::string file;
  LogSettings expected;
  KeyState fileState;
  KeyState fullNumberState;
};

TEST(LoadLogSettings, ReadsFileAndFullNumberFromLogOnly) {
  // The braces set only File and FullNumber, so EventLog keeps its default in each expected value.
  // The %LOCALAPPDATA% row shows that loading leaves environment variables unexpanded. FULL_NUMBER
  // is true only for the integer 1: 0x1 counts, 2 does not.
  const LogCase cases[] = {
      {"", {"", false}, KeyState::Missing, KeyState::Missing},
      {"[LOG]\nFILE=%LOCALAPPDATA%\\TavrinoLink.log\n",
       {"%LOCALAPPDATA%\\TavrinoLink.log", false},
       KeyState::Found,
       KeyState::Missing},
      {"[log]\nfile = \" C:\\a b\\x.log \"\nfull_number=1\n",
       {" C:\\a b\\x.log ", true},
       KeyState::Found,
       KeyState::Found},
      {"[LOG]\nFILE=\nFULL_NUMBER=0x1\n", {"", true}, KeyState::Found, KeyState::Found},
      {"[LOG]\nFULL_NUMBER=2\n", {"", false}, KeyState::Missing, KeyState::Found},
      {"[LOG]\nFULL_NUMBER=yes\n", {"", false}, KeyState::Missing, KeyState::Invalid},
      {"[LOG]\nFULL_NUMBER=\n", {"", false}, KeyState::Missing, KeyState::Invalid},
      // Only the [LOG] section switches the log on.
      {"[COMMON]\nFILE=x.log\nFULL_NUMBER=1\n", {"", false}, KeyState::Missing, KeyState::Missing},
  };
  for (const LogCase& c : cases) {
    SCOPED_TRACE(c.file);
    IniTextReader reader(c.file);
    SettingsReport report;
    EXPECT_EQ(LoadLogSettings(reader, &report), c.expected);
    // Keys are reported even when the file lacks them, so the count is 3 for an empty file too.
    // The assertion also guards the indexing below.
    ASSERT_EQ(report.Keys.size(), 3u);
    EXPECT_EQ(report.Keys[0].Section + " " + report.Keys[0].Key, "LOG FILE");
    EXPECT_EQ(report.Keys[0].State, c.fileState);
    EXPECT_EQ(report.Keys[1].Section + " " + report.Keys[1].Key, "LOG FULL_NUMBER");
    EXPECT_EQ(report.Keys[1].State, c.fullNumberState);
  }
}

// The rule is the reverse of FULL_NUMBER: there only 1 switches on, here only 0 switches off, so a
// 2 means false there and true here.
TEST(LoadLogSettings, EventLogIsOnUnlessZero) {
  const struct {
    std::string file;
    bool eventLog;
    KeyState state;
  } cases[] = {
      {"", true, KeyState::Missing},
      {"[LOG]\nEVENTLOG=0\n", false, KeyState::Found},
      {"[log]\neventlog = 0x0\n", false, KeyState::Found},
      {"[LOG]\nEVENTLOG=1\n", true, KeyState::Found},
      {"[LOG]\nEVENTLOG=2\n", true, KeyState::Found},
      // A value that is no number is the default: on.
      {"[LOG]\nEVENTLOG=off\n", true, KeyState::Invalid},
      // Only the [LOG] section turns it off.
      {"[COMMON]\nEVENTLOG=0\n", true, KeyState::Missing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    IniTextReader reader(c.file);
    SettingsReport report;
    EXPECT_EQ(LoadLogSettings(reader, &report).EventLog, c.eventLog);
    ASSERT_EQ(report.Keys.size(), 3u);
    EXPECT_EQ(report.Keys[2].Section + " " + report.Keys[2].Key, "LOG EVENTLOG");
    EXPECT_EQ(report.Keys[2].State, c.state);
  }
}

TEST(LoadLogSettings, NoLogWithoutAFile) {
  EXPECT_EQ(LoadLogSettingsFile("/nonexistent/folder/TavrinoLink.ini"), LogSettings{});
}

// Withheld is optional because absent and empty mean different things: without the key it stays
// nullopt, with an empty value it is an empty string.
TEST(LoadNumberSettings, ReadsItsKeysFromNumberOnly) {
  // Builds an expected value in which only these two fields are set, so the rows need not spell
  // out the three text fields before them.
  const auto with = [](std::optional<std::string> withheld, std::int32_t repeatSec) {
    NumberSettings s;
    s.Withheld = std::move(withheld);
    s.RepeatSec = repeatSec;
    return s;
  };
  // REPEAT_SEC=five does not convert and gives the default 0, while -3 is a valid integer and is
  // passed on as it is; whoever uses RepeatSec has to expect negative numbers.
  const struct {
    std::string file;
    NumberSettings expected;
  } cases[] = {
      {"", {}},
      {"[NUMBER]\nREMOVE=-\nPREFIX_FROM=+81\nPREFIX_TO=0\n", {"-", "+81", "0"}},
      // Quotes keep the blanks a profile reader drops around a value.
      {"[number]\nremove=\" -()\"\n", {" -()", "", ""}},
      {"[COMMON]\nREMOVE=-\nPREFIX_FROM=+81\nWITHHELD=x\nREPEAT_SEC=5\n", {}},
      // WITHHELD present but empty is no word at all, not the built-in list.
      {"[NUMBER]\nWITHHELD=\n", with("", 0)},
      {"[NUMBER]\nWITHHELD=Anonymous, Private\nREPEAT_SEC=5\n", with("Anonymous, Private", 5)},
      {"[NUMBER]\nREPEAT_SEC=five\n", with(std::nullopt, 0)},
      {"[NUMBER]\nREPEAT_SEC=-3\n", with(std::nullopt, -3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    IniTextReader reader(c.file);
    SettingsReport report;
    EXPECT_EQ(LoadNumberSettings(reader, &report), c.expected);
    ASSERT_EQ(report.Keys.size(), 5u);
    EXPECT_EQ(report.Keys[0].Section + " " + report.Keys[0].Key, "NUMBER REMOVE");
    EXPECT_EQ(report.Keys[2].Section + " " + report.Keys[2].Key, "NUMBER PREFIX_TO");
    EXPECT_EQ(report.Keys[3].Section + " " + report.Keys[3].Key, "NUMBER WITHHELD");
    EXPECT_EQ(report.Keys[4].Section + " " + report.Keys[4].Key, "NUMBER REPEAT_SEC");
  }
}

// The default is off, so a word such as "yes" leaves Retry false, whereas the same word leaves
// AUTO_LINK true, because its default is 1.
TEST(LoadMessageSettings, RetryOnlyWhenOne) {
  const struct {
    std::string file;
    bool retry;
    KeyState state;
  } cases[] = {
      {"", false, KeyState::Missing},
      {"[MESSAGES]\nRETRY=1\n", true, KeyState::Found},
      {"[messages]\nretry=0x1\n", true, KeyState::Found},
      {"[MESSAGES]\nRETRY=0\n", false, KeyState::Found},
      {"[MESSAGES]\nRETRY=2\n", false, KeyState::Found},
      {"[MESSAGES]\nRETRY=yes\n", false, KeyState::Invalid},
      {"[COMMON]\nRETRY=1\n", false, KeyState::Missing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    IniTextReader reader(c.file);
    SettingsReport report;
    EXPECT_EQ(LoadMessageSettings(reader, &report).Retry, c.retry);
    ASSERT_EQ(report.Keys.size(), 1u);
    EXPECT_EQ(report.Keys[0].Section + " " + report.Keys[0].Key, "MESSAGES RETRY");
    EXPECT_EQ(report.Keys[0].State, c.state);
  }
}

struct BesideCase {
  std::string path;
  std::string settingsPath;
  std::string expected;
};

// A path counts as relative only if it neither starts with a slash or backslash nor names a drive;
// D:link.log is therefore left alone. The folder is the settings path up to and including its last
// backslash or colon, so C:TavrinoLink.ini gives C:link.log. The parts are simply joined, and ".."
// stays in the result. An empty path stays empty and does not turn into the folder, so an empty
// FILE remains recognisable as such.
TEST(PathBesideSettings, TakesARelativePathFromTheSettingsFolder) {
  const BesideCase cases[] = {
      {"link.log", R"(C:\Tools\TavrinoLink.ini)", R"(C:\Tools\link.log)"},
      {R"(logs\link.log)", R"(C:\Tools\TavrinoLink.ini)", R"(C:\Tools\logs\link.log)"},
      {R"(..\link.log)", R"(C:\Tools\TavrinoLink.ini)", R"(C:\Tools\..\link.log)"},
      {R"(D:\logs\link.log)", R"(C:\Tools\TavrinoLink.ini)", R"(D:\logs\link.log)"},
      {"D:link.log", R"(C:\Tools\TavrinoLink.ini)", "D:link.log"},
      {R"(\server\share\link.log)", R"(C:\Tools\TavrinoLink.ini)", R"(\server\share\link.log)"},
      {R"(\logs\link.log)", R"(C:\Tools\TavrinoLink.ini)", R"(\logs\link.log)"},
      {"/tmp/link.log", R"(C:\Tools\TavrinoLink.ini)", "/tmp/link.log"},
      {"link.log", "C:TavrinoLink.ini", "C:link.log"},
      {"link.log", "TavrinoLink.ini", "link.log"},
      {"ソフト連携.log", R"(C:\ソフト\ソフト連携.ini)", R"(C:\ソフト\ソフト連携.log)"},
      {"", R"(C:\Tools\TavrinoLink.ini)", ""},
  };
  for (const BesideCase& c : cases) {
    SCOPED_TRACE(c.path + " beside " + c.settingsPath);
    EXPECT_EQ(PathBesideSettings(c.path, c.settingsPath), c.expected);
  }
}

}  // namespace
}  // namespace tavrino
