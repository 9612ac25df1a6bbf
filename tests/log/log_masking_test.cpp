/*
 * Checks how digits are hidden and unprintable bytes made readable before text reaches the log.
 * MaskDigits replaces digits with asterisks, while ShowBytes and ShowControls write bytes as hex
 * in angle brackets. CommandLineForLog is expected to give both effects at once for a whole
 * command line, or only the readable bytes when the full number is wanted. Three tables cover
 * these layers, from single strings up to complete command lines.
 */
#include "log/log_masking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrino {
namespace {

struct MaskCase {
  std::string text;
  // Counted from the end across the whole text, not per group: with 4, a text of 0312345, a tab
  // and 78 has nine digits, so five are hidden and 45 and 78 stay.
  std::size_t shown;
  std::string masked;  // as the log shows it
};

TEST(MaskDigits, HidesEveryDigitButTheLastOnes) {
  // A text with no more digits than may be shown comes back whole, which is why 110 stays
  // readable.
  const MaskCase cases[] = {
      {"0312345678", 4, "******5678"},
      {"09012345678", 4, "*******5678"},
      {"5678", 4, "5678"},
      {"110", 4, "110"},
      {"", 4, ""},
      {"0312345678", 0, "**********"},
      {"0312345678", 2, "********78"},
      // Only digits: what surrounds them shows the number's shape.
      {"03-1234-5678", 4, "**-****-5678"},
      {"sip:0312345678@pbx.example.jp", 4, "sip:******5678@pbx.example.jp"},
      {"Anonymous", 4, "Anonymous"},
      {"03\t12345678", 4, "**<09>****5678"},
      {"0312345\t78", 4, "*****45<09>78"},
      // A full-width digit is one digit of two bytes, both hidden.
      {"\x82\x4F"
       "312345678",
       4, "*******5678"},
      {"03123456\x82\x4F", 4, "*****456<82>O"},
      // A lead byte pairs with a trail byte only: the digit after one that
      // cannot pair is a digit, and "\x82O" after a lead byte is no digit.
      {"\x82"
       "0312",
       0, "<82>****"},
      {"\x81\x82\x4F"
       "1",
       0, "<81><82>O*"},
  };
  for (const MaskCase& c : cases) {
    SCOPED_TRACE("text [" + c.text + "]");
    // Masking has to come first. Were the tab already written as <09>, its 0 and 9 would count as
    // digits and be masked or use up the ones left visible.
    EXPECT_EQ(ShowBytes(MaskDigits(c.text, c.shown)), c.masked);
  }
}

// One text with two renderings: bytes is what ShowBytes gives and controls what ShowControls
// gives. They differ for bytes above 0x7F, which only ShowBytes writes as hex, and for the opening
// angle bracket.
struct ShowCase {
  std::string text;
  std::string bytes;
  std::string controls;
};

TEST(ShowBytes, MakesEveryByteVisibleAndUnambiguous) {
  // The row with the zero byte passes its length of 3, since a string built from the bare literal
  // would end after the a.
  const ShowCase cases[] = {
      {"0312345678", "0312345678", "0312345678"},
      {"a\tb\r\nc", "a<09>b<0D><0A>c", "a<09>b<0D><0A>c"},
      {"\x7F\x01", "<7F><01>", "<7F><01>"},
      // "<" itself only where the bytes are shown raw, so that <09> in the
      // command line can only be a tab.
      {"<09>", "<3C>09>", "<09>"},
      {"タ", "<E3><82><BF>", "タ"},
      {"\x83\x5E", "<83>^", "\x83\x5E"},
      {std::string("a\0b", 3), "a<00>b", "a<00>b"},
  };
  for (const ShowCase& c : cases) {
    SCOPED_TRACE("text [" + c.text + "]");
    EXPECT_EQ(ShowBytes(c.text), c.bytes);
    EXPECT_EQ(ShowControls(c.text), c.controls);
  }
}

struct CommandLineCase {
  const char* what;
  std::string commandLine;
  std::string masked;
  // Full still means readable, not raw: the number is kept, but a tab appears as <09> and a lead
  // byte as <82>.
  std::string full;
};

TEST(CommandLineForLog, ShowsNoDigitButTheLastFourOfTheLineWhateverItsShape) {
  // The four visible digits are the last of the entire line, wherever they stand. A second
  // argument therefore hides the first completely, the 86 in a path is masked, and the 2 of a %2D
  // escape counts as a digit: 03%2D1234%2D5678 has twelve, of which eight are hidden.
  const CommandLineCase cases[] = {
      {"plain", R"("C:\Program Files\TavrinoLink\TavrinoLink.exe" 0312345678)",
       R"("C:\Program Files\TavrinoLink\TavrinoLink.exe" ******5678)",
       R"("C:\Program Files\TavrinoLink\TavrinoLink.exe" 0312345678)"},
      {"quoted with blanks", R"(link.exe "03 1234 5678")", R"(link.exe "** **** 5678")", R"(link.exe "03 1234 5678")"},
      {"in unquoted pieces", R"(link.exe 03 1234 5678)", R"(link.exe ** **** 5678)", R"(link.exe 03 1234 5678)"},
      {"glued to the quoted path", R"("C:\x\link.exe"0312345678)", R"("C:\x\link.exe"******5678)",
       R"("C:\x\link.exe"0312345678)"},
      {"without the program's path", "0312345678", "******5678", "0312345678"},
      {"a link", "link.exe tavrinolink:03%2D1234%2D5678", "link.exe tavrinolink:**%*D****%*D5678",
       "link.exe tavrinolink:03%2D1234%2D5678"},
      {"a SIP address", "link.exe sip:0312345678@pbx.example.jp", "link.exe sip:******5678@pbx.example.jp",
       "link.exe sip:0312345678@pbx.example.jp"},
      {"quote marks inside", R"(link.exe 03"12"345678)", R"(link.exe **"**"**5678)", R"(link.exe 03"12"345678)"},
      {"a tab before it", "link.exe\t0312345678", "link.exe<09>******5678", "link.exe<09>0312345678"},
      {"a tab inside the quotes", "link.exe \"03\t12345678\"", "link.exe \"**<09>****5678\"",
       "link.exe \"03<09>12345678\""},
      {"later arguments too", "link.exe 0312345678 0662345678", "link.exe ********** ******5678",
       "link.exe 0312345678 0662345678"},
      {"digits in the program's path", R"("C:\Program Files (x86)\link.exe" 0312345678)",
       R"("C:\Program Files (x**)\link.exe" ******5678)", R"("C:\Program Files (x86)\link.exe" 0312345678)"},
      {"a short number", "link.exe 110", "link.exe 110", "link.exe 110"},
      {"no number", "link.exe", "link.exe", "link.exe"},
      {"an empty pair before it", R"(link.exe "" 0312345678)", R"(link.exe "" ******5678)",
       R"(link.exe "" 0312345678)"},
      {"a full-width digit",
       "link.exe \x82\x4F"
       "312345678",
       "link.exe *******5678", "link.exe <82>O312345678"},
      {"Japanese in the program's path", "C:\\\x83\x5E\\link.exe 0312345678", "C:\\<83>^\\link.exe ******5678",
       "C:\\<83>^\\link.exe 0312345678"},
      {"trailing blanks", "link.exe 0312345678  ", "link.exe ******5678  ", "link.exe 0312345678  "},
  };
  for (const CommandLineCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The flag is false for the masked form and true for the full one, so both calls start from
    // the same raw line.
    EXPECT_EQ(CommandLineForLog(c.commandLine, false), c.masked);
    EXPECT_EQ(CommandLineForLog(c.commandLine, true), c.full);
  }
}

}  // namespace
}  // namespace tavrino
