#include "driver/telephone_number.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tavrino {
namespace {

// Shift-JIS: full-width zero to nine are 0x824F to 0x8258, the full-width blank 0x8140.
const std::string kWide0 = "\x82\x4F";
const std::string kWide3 = "\x82\x52";
const std::string kWideBlank = "\x81\x40";

const NumberSettings kNone{};
const NumberSettings kJapan{"-", "+81", "0"};

TEST(ExtractTelNo, EveryTelephoneNumberTypesAsItArrivesWithoutNumberSettings) {
  for (const std::string& number : std::vector<std::string>{
           "0312345678", "03-1234-5678", "(03) 1234 5678", "+81 3 1234 5678", "*31#0312345678", " 0312345678 ",
           kWide0 + kWide3 + "12345678", "03" + kWideBlank + "12345678", std::string(64, '1'), std::string("1")}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(ExtractTelNo(number, kNone), number);
  }
}

TEST(ExtractTelNo, TakesTheNumberOutOfWhatTelephonyPasses) {
  const struct {
    std::string argument;
    NumberSettings settings;
    std::optional<std::string> expected;
  } cases[] = {
      // Addresses give their user part.
      {"sip:0312345678@pbx.example.jp", kNone, "0312345678"},
      {"SIP:0312345678@pbx.example.jp;transport=tcp", kNone, "0312345678"},
      {"sips:+81312345678;user=phone@pbx.example.jp", kNone, "+81312345678"},
      {"sip:0312345678", kNone, "0312345678"},
      {"tel:+81-3-1234-5678;phone-context=example.jp", kNone, "+81-3-1234-5678"},
      {"sip:@pbx.example.jp", kNone, std::nullopt},
      {"sip:anonymous@anonymous.invalid", kNone, std::nullopt},
      // REMOVE, then the prefix: international form becomes Tavrino's.
      {"+81-3-1234-5678", kJapan, "0312345678"},
      {"sip:+81-3-1234-5678@pbx.example.jp", kJapan, "0312345678"},
      {"0312345678", kJapan, "0312345678"},
      {"81312345678", kJapan, "81312345678"},  // no "+": not the prefix
      {"03 1234 5678", {" -", "", ""}, "0312345678"},
      {"03" + kWideBlank + "1234", {kWideBlank, "", ""}, "031234"},
      {"+81312345678", {"", "+81", ""}, "312345678"},
      {"+81+81", {"", "+81", "0"}, "0+81"},  // only the leading one
      // Removing may leave nothing to type.
      {"----", {"-", "", ""}, std::nullopt},
      // A full-width character in REMOVE takes whole characters, never half of one.
      {kWide0 + "3", {kWide0, "", ""}, "3"},
      {kWide3 + "3", {"R", "", ""}, kWide3 + "3"},
      // Not telephone numbers: refused.
      {"Files\\TavrinoLink\\TavrinoLink.exe", kNone, std::nullopt},
      {"Anonymous", kNone, std::nullopt},
      {"\x94\xF1\x92\xCA\x92\x6D", kNone, std::nullopt},  // 非通知
      {"0312345678x", kNone, std::nullopt},
      {"03.1234.5678", kNone, std::nullopt},
      {"0312\t5678", kNone, std::nullopt},
      {std::string("03\0"
                   "1",
                   4),
       kNone, std::nullopt},
      {"---", kNone, std::nullopt},
      {std::string(65, '1'), kNone, std::nullopt},
      {std::string(33, '\x82') + std::string(1, '\x4F'), kNone, std::nullopt},
      // The limit counts what is typed, after the prefix.
      {"+81" + std::string(62, '1'), {"", "+81", "0"}, "0" + std::string(62, '1')},
      {"+81" + std::string(64, '1'), {"", "+81", "0"}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    EXPECT_EQ(ExtractTelNo(c.argument, c.settings), c.expected);
  }
}

TEST(ExtractTelNo, ReadsTheBrowserTelephonysLink) {
  const struct {
    std::string argument;
    NumberSettings settings;
    std::optional<std::string> expected;
  } cases[] = {
      {"tavrinolink:0312345678", kNone, "0312345678"},
      {"TavrinoLink:0312345678", kNone, "0312345678"},
      {"tavrinolink://0312345678/", kNone, "0312345678"},
      {"tavrinolink://0312345678", kNone, "0312345678"},
      {"tavrinolink:03%2D1234%2D5678", kNone, "03-1234-5678"},
      {"tavrinolink:03%2d1234%2d5678", kJapan, "0312345678"},
      {"tavrinolink:%2B81-3-1234-5678", kJapan, "0312345678"},
      {"tavrinolink:03%201234%205678", kNone, "03 1234 5678"},
      {"tavrinolink:tel:%2B81312345678", kJapan, "0312345678"},
      {"tavrinolink://sip:0312345678@pbx.example.jp/", kNone, "0312345678"},
      // Full-width digits and blanks escaped in UTF-8 arrive as Shift-JIS.
      {"tavrinolink:%EF%BC%90%E3%80%80%EF%BC%93", kNone, kWide0 + kWideBlank + kWide3},
      // Escapes that decode to what no number holds are refused.
      {"tavrinolink:0312%0A5678", kNone, std::nullopt},
      {"tavrinolink:0312%", kNone, std::nullopt},
      {"tavrinolink:03%2G", kNone, std::nullopt},
      {"tavrinolink:%253", kNone, std::nullopt},  // decoded once: "%3"
      {"tavrinolink:", kNone, std::nullopt},
      {"tavrinolink:0312345678?caller=1", kNone, std::nullopt},
      {"tavrinolink:%EF%BC%A1", kNone, std::nullopt},  // a full-width letter
      {"tavrino:0312345678", kNone, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    EXPECT_EQ(ExtractTelNo(c.argument, c.settings), c.expected);
  }
}

TEST(RefusedNumberShown, ShowsTheFirstThirtyTwoCharactersOfWhatArrived) {
  const std::string path = "Files\\TavrinoLink\\TavrinoLink.exe";
  EXPECT_EQ(RefusedNumberShown(path), path.substr(0, 32));
  EXPECT_EQ(RefusedNumberShown("Anonymous"), "Anonymous");
  EXPECT_EQ(RefusedNumberShown(""), "");
  // Characters, not bytes: 40 full-width digits show as 32 whole ones.
  std::string wide;
  for (int i = 0; i < 40; ++i) wide += kWide3;
  EXPECT_EQ(RefusedNumberShown(wide), wide.substr(0, 64));
  // A lead byte with nothing after it is one character.
  EXPECT_EQ(RefusedNumberShown(std::string(31, 'a') + "\x82"), std::string(31, 'a') + "\x82");
}

}  // namespace
}  // namespace tavrino

namespace tavrino {
namespace {

TEST(HoldsSameNumber, ComparesDigitsAndSignsInOrderAndNothingElse) {
  const std::string wide0 = "\x82\x4F";
  const std::string wide3 = "\x82\x52";
  const std::string wideStar = "\x81\x96";
  const std::string wideHash = "\x81\x94";
  const std::string widePlus = "\x81\x7B";
  const std::string wideHyphen = "\x81\x7C";
  const std::string wideBlank = "\x81\x40";
  const struct {
    std::string field;
    std::string typed;
    bool same;
  } cases[] = {
      {"0312345678", "0312345678", true},
      // Separators and blanks a field shows do not count.
      {"03-1234-5678", "0312345678", true},
      {"(03)1234-5678", "0312345678", true},
      {"03 1234 5678", "0312345678", true},
      {" 0312345678 ", "0312345678", true},
      {"03" + wideHyphen + "1234" + wideBlank + "5678", "0312345678", true},
      {"0312345678", "03-1234-5678", true},
      // Full-width digits and signs are the same as ASCII ones, either side.
      {wide0 + wide3 + "12345678", "0312345678", true},
      {"0312345678", wide0 + wide3 + "12345678", true},
      {widePlus + "81312345678", "+81312345678", true},
      {wideStar + "31" + wideHash + "0312345678", "*31#0312345678", true},
      // One digit more or less, or another order, never matches.
      {"031234567", "0312345678", false},
      {"03123456789", "0312345678", false},
      {"03152345678", "0312345678", false},
      {"0312345687", "0312345678", false},
      {"", "0312345678", false},
      // The signs count as they stand.
      {"81312345678", "+81312345678", false},
      {"*310312345678", "*31#0312345678", false},
      {"#0312345678", "*0312345678", false},
      // A number of no digits holds nothing to compare.
      {"", "", false},
      {"--", "-", false},
      // Anything but a digit, a sign, a separator or a blank is no number
      // as it stands: a stray key, a letter, a word, a lone lead byte.
      {"031x2345678", "0312345678", false},
      {"0312345678x", "0312345678", false},
      {"TEL 0312345678", "0312345678", false},
      {"\x93\x64"
       "0312345678",
       "0312345678", false},  // 電
      {"\x8B"
       "0312345678",
       "0312345678", false},
      {"03.1234.5678", "0312345678", true},
      {"03/1234/5678", "0312345678", true},
      {"03\t1234", "031234", true},
      {"03" + std::string("\x81\x5B") + "1234", "031234", true},  // ー written for a hyphen
      {"03" + std::string("\x81\x5D") + "1234", "031234", true},  // ‐
      {"\x81\x69"
       "03"
       "\x81\x6A"
       "1234",
       "031234", true},  // （03）
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field + " / " + c.typed);
    EXPECT_EQ(HoldsSameNumber(c.field, c.typed), c.same);
  }
}

}  // namespace
}  // namespace tavrino
