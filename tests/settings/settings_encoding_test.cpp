/*
 * Fixes when settings text counts as UTF-8 instead of Shift-JIS. Single strings go to
 * LooksLikeUtf8; hand-built reports go to SettingsLookLikeUtf8 together with the raw file text.
 * Either the byte order mark or one key's text is enough for a yes.
 */
#include "settings/settings_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrino {
namespace {

struct EncodingCase {
  const char* name;
  std::string text;
  bool utf8;
};

// A yes needs at least one three-byte sequence and no malformed byte anywhere. Two-byte sequences
// alone do not count, because half-width katakana pairs can form them.
TEST(LooksLikeUtf8, JapaneseInUtf8ButNeverShiftJis) {
  const EncodingCase cases[] = {
      {"empty", "", false},
      {"ASCII only", "TfrmTavrinoMain", false},
      {"タヴリノ in UTF-8", "\xE3\x82\xBF\xE3\x83\xB4\xE3\x83\xAA\xE3\x83\x8E", true},
      {"メインメニュー in UTF-8 after ASCII", "x \xE3\x83\xA1\xE3\x82\xA4\xE3\x83\xB3", true},
      {"タヴリノ in Shift-JIS", "\x83\x5E\x83\x94\x83\x8A\x83\x6D", false},
      {"顧客検索 in Shift-JIS", "\x8C\xDA\x8B\x71\x8C\x9F\x8D\xF5", false},
      // Half-width ﾂｱ in Shift-JIS is C2 B1, a well-formed two-byte UTF-8 ±.
      {"half-width katakana pair in Shift-JIS", "\xC2\xB1", false},
      {"two-byte UTF-8 only", "\xC3\xA9t\xC3\xA9", false},
      {"cut-off UTF-8 sequence", "\xE3\x82", false},
      {"UTF-8 then a Shift-JIS byte", "\xE3\x82\xBF\x83\x5E", false},
      {"overlong lead", "\xC0\xAF\xE3\x82\xBF", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LooksLikeUtf8(c.text), c.utf8);
  }
}

TEST(SettingsLookLikeUtf8, TheMarkOrAnyTextReadSaysSo) {
  SettingsReport ascii;
  ascii.Keys.push_back({"COMMON", "MAIN_CLASS", KeyState::Found, "TfrmTavrinoMain", std::nullopt});
  EXPECT_FALSE(SettingsLookLikeUtf8("[COMMON]\r\n", ascii));
  // The same report gave false one line above, so the mark alone decides here.
  EXPECT_TRUE(SettingsLookLikeUtf8("\xEF\xBB\xBF[COMMON]", ascii));

  // The copy keeps the ASCII key in front, so the answer has to come from the second key.
  SettingsReport utf8 = ascii;
  utf8.Keys.push_back({"COMMON", "MAIN_CAPTION", KeyState::Found, "\xE3\x82\xBF\xE3\x83\xB4", std::nullopt});
  EXPECT_TRUE(SettingsLookLikeUtf8("[COMMON]\r\n", utf8));

  SettingsReport shiftJis = ascii;
  shiftJis.Keys.push_back({"COMMON", "MAIN_CAPTION", KeyState::Found, "\x83\x5E\x83\x94", std::nullopt});
  EXPECT_FALSE(SettingsLookLikeUtf8("[COMMON]\r\n", shiftJis));
}

}  // namespace
}  // namespace tavrino
