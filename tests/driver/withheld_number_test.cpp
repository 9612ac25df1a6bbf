#include "driver/withheld_number.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tavrino {
namespace {

// Shift-JIS.
const std::string kHitsuchi = "\x94\xF1\x92\xCA\x92\x6D";                      // 非通知
const std::string kKoshuDenwa = "\x8C\xF6\x8F\x4F\x93\x64\x98\x62";            // 公衆電話
const std::string kHyojiKengai = "\x95\x5C\x8E\xA6\x8C\x97\x8A\x4F";           // 表示圏外
const std::string kTsuchiFukano = "\x92\xCA\x92\x6D\x95\x73\x89\xC2\x94\x5C";  // 通知不可能
// ソ is 0x83 0x5C, ア 0x83 0x41: trail bytes that look like "\" and "A".
const std::string kSoA = "\x83\x5C\x83\x41";

NumberSettings WithheldSetting(std::optional<std::string> words) {
  NumberSettings settings;
  settings.Withheld = std::move(words);
  return settings;
}

TEST(IsWithheldNumber, TheBuiltInWordsLetterCaseAside) {
  const NumberSettings none;
  const struct {
    std::string argument;
    bool expected;
  } cases[] = {
      {"Anonymous", true},
      {"ANONYMOUS", true},
      {"anonymous", true},
      {kHitsuchi, true},
      {kKoshuDenwa, true},
      {kHyojiKengai, true},
      {kTsuchiFukano, true},
      {"Private", true},
      {"unavailable", true},
      {"Restricted", true},
      {"UNKNOWN", true},
      {" Anonymous ", true},
      // Where telephony wraps the word.
      {"sip:anonymous@anonymous.invalid", true},
      {"SIPS:Anonymous@pbx.example.jp;transport=tls", true},
      {"tel:Restricted", true},
      {"tavrinolink:Anonymous", true},
      {"tavrinolink://%E9%9D%9E", false},
      // Whole words only, and never a number.
      {"", false},
      {"Anonymous1", false},
      {"Anon", false},
      {"Anonymous caller", false},
      {kHitsuchi + "0312345678", false},
      {"0312345678", false},
      {"sip:0312345678@pbx.example.jp", false},
      {"Files\\TavrinoLink\\TavrinoLink.exe", false},
      {"Withheld", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    EXPECT_EQ(IsWithheldNumber(c.argument, none), c.expected);
  }
}

TEST(IsWithheldNumber, TheSettingReplacesTheList) {
  const struct {
    std::optional<std::string> setting;
    std::string argument;
    bool expected;
  } cases[] = {
      {"Withheld", "withheld", true},
      {"Withheld", "Anonymous", false},  // replaced, not added to
      {" Withheld , " + kHitsuchi + " ,,", kHitsuchi, true},
      {" Withheld , " + kHitsuchi + " ,,", "WITHHELD", true},
      {"Anonymous,Private", "private", true},
      // Present but empty: no word at all, so every word is refused as before.
      {"", "Anonymous", false},
      {",", "Anonymous", false},
      // Only ASCII letters fold: ソア is not ソa.
      {kSoA, kSoA, true},
      {kSoA, "\x83\x5C\x83\x61", false},
      // A word with a trail byte like "\" still matches only itself.
      {kSoA + ",x", "x", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting.value_or("(missing)") + " / " + c.argument);
    EXPECT_EQ(IsWithheldNumber(c.argument, WithheldSetting(c.setting)), c.expected);
  }
}

TEST(WithheldWords, SplitAtCommasWithBlanksDropped) {
  EXPECT_EQ(WithheldWords(WithheldSetting(std::nullopt)), DefaultWithheldWords());
  EXPECT_EQ(DefaultWithheldWords().size(), 9u);
  EXPECT_EQ(WithheldWords(WithheldSetting(" a, b ,,c ")), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(WithheldWords(WithheldSetting("")), std::vector<std::string>{});
}

}  // namespace
}  // namespace tavrino
