/*
 * Checks the reader that looks up values in INI text by section and key. One table feeds small
 * texts to ReadString and covers line ends, blanks, quotes, duplicates and Shift-JIS bytes.
 * Another compares FindString with ReadString on the same reader, to separate a missing key from
 * an empty value. The last tests cover the length limit and reading from a file, where a missing
 * file behaves like an empty text.
 */
#include "settings/ini_text_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

namespace tavrino {
namespace {

// An expected empty string covers both a key that was not found and a key whose value is empty, as
// ReadString returns the same for both.
struct LookupCase {
  const char* what;
  std::string text;
  std::string section;
  std::string key;
  std::string expected;
};

// Each row agrees with GetPrivateProfileStringA under a Japanese locale.
TEST(IniTextReader, ReadsValuesAsTheWindowsProfileReaderDoes) {
  // The second bytes here are 0x65, 0x58 and 0x67, the codes of the ASCII letters e, X and g. Code
  // that handled the value byte by byte as letters could damage the characters.
  const std::string sjis = "\x83\x65\x83\x58\x83\x67";  // "テスト"
  // A lead byte takes the next byte with it even when the two cannot pair, and the two come out as
  // 0x81 0x45. That is how a broken lead byte before a line break joins the next line to the
  // value. Names fold case only for single bytes, so 0x83 0x45 and 0x83 0x65 remain different
  // keys.
  const LookupCase cases[] = {
      {"plain", "[S]\nK=v\n", "S", "K", "v"},
      {"names ignore case", "[common]\nmain_class=v\n", "COMMON", "MAIN_CLASS", "v"},
      {"missing key", "[S]\nK=v\n", "S", "L", ""},
      {"missing section", "[S]\nK=v\n", "T", "K", ""},
      {"key of another section", "[S]\nK=v\n[T]\nL=w\n", "T", "K", ""},
      {"empty text", "", "S", "K", ""},
      {"CRLF", "[S]\r\nK=v\r\nL=w\r\n", "S", "L", "w"},
      {"lone CR ends a line", "[S]\rK=v\rL=w", "S", "L", "w"},
      {"no line break at the end", "[S]\nK=v", "S", "K", "v"},
      {"blanks around key and value", "[S]\n \t K \t=\v v w \f\x1a\n", "S", "K", "v w"},
      {"blanks inside the brackets", "[ S ]\nK=v\n", "S", "K", "v"},
      {"text after the bracket", "[S] old\nK=v\n", "S", "K", "v"},
      {"up to the last bracket", "[[S]]\nK=v\n", "[S]", "K", "v"},
      {"no closing bracket is a key line", "[S]\n[T\nK=v\n", "S", "K", "v"},
      {"other control bytes are text", "[S]\nK=\x01v\x1f\n", "S", "K", "\x01v\x1f"},
      {"full-width space is text", "[S]\nK=\x81\x40v\x81\x40\n", "S", "K", "\x81\x40v\x81\x40"},
      {"first key wins", "[S]\nK=1\nK=2\n", "S", "K", "1"},
      {"first bare key wins", "[S]\nK\nK=2\n", "S", "K", ""},
      {"first section wins, later ones never searched", "[S]\nK=1\n[s]\nK=2\nL=3\n", "S", "L", ""},
      {"first section wins", "[S]\nK=1\n[s]\nK=2\n", "S", "K", "1"},
      {"keys above any section", "K=1\n[S]\n", "", "K", "1"},
      {"a comment hides its key", "[S]\n;K=1\n", "S", "K", ""},
      {"a comment is not a section", "[S]\n;[T]\nK=1\n", "S", "K", "1"},
      {"equals sign in the value", "[S]\nK==a=b\n", "S", "K", "=a=b"},
      {"semicolon in the value stays", "[S]\nK=v ; note\n", "S", "K", "v ; note"},
      {"double quotes", "[S]\nK=\" v \"\n", "S", "K", " v "},
      {"single quotes", "[S]\nK=' v '\n", "S", "K", " v "},
      {"empty quotes", "[S]\nK=\"\"\n", "S", "K", ""},
      {"one pair only", "[S]\nK=''v''\n", "S", "K", "'v'"},
      {"unmatched quotes stay", "[S]\nK='v\"\n", "S", "K", "'v\""},
      {"a lone quote stays", "[S]\nK=\"\n", "S", "K", "\""},
      {"quote inside stays", "[S]\nK=a\"b\n", "S", "K", "a\"b"},
      {"zero byte ends the value", std::string("[S]\nK=a\0b\n", 11), "S", "K", "a"},
      {"Shift-JIS passes through", "[S]\nK=" + sjis + "\n", "S", "K", sjis},
      {"Shift-JIS trail byte is not a bracket", "[\x81\x5D]\nK=v\n", "\x81\x5D", "K", "v"},
      {"Shift-JIS name", "[\x83\x65]\n\x83\x58=v\n", "\x83\x65", "\x83\x58", "v"},
      {"trail bytes do not fold", "[S]\n\x83\x45=v\n", "S", "\x83\x65", ""},
      {"broken lead byte before a blank", "[S]\nK=\x81 x\n", "S", "K", "\x81\x45x"},
      {"broken lead byte swallows the line break", "[S]\nK=a\x81\nL=w\n", "S", "K", "a\x81\x45L=w"},
      {"broken lead byte at the end", "[S]\nK=a\x81", "S", "K", "a\x81\x45"},
      {"single bytes above 0x7F", "[S]\nK=\x80\xA0\xFD\xFF\n", "S", "K", "\x80\xA0\xFD\xFF"},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.what);
    IniTextReader reader(c.text);
    EXPECT_EQ(reader.ReadString(c.section, c.key), c.expected);
  }
}

// FindString gives ReadString's value, and nullopt exactly where ReadString
// falls back to its default.
TEST(IniTextReader, FindStringTellsAMissingKeyFromAnEmptyOne) {
  // A key needs its equals sign to count as present. A bare K gives nullopt and also ends the
  // search, so a later K=2 is not reached.
  const struct {
    const char* what;
    std::string text;
    std::optional<std::string> expected;
  } cases[] = {
      {"value", "[S]\nK=v\n", "v"},
      {"empty value", "[S]\nK=\n", ""},
      {"blanks only", "[S]\nK= \t \n", ""},
      {"empty quotes", "[S]\nK=\"\"\n", ""},
      {"bare key", "[S]\nK\n", std::nullopt},
      {"first bare key wins", "[S]\nK\nK=2\n", std::nullopt},
      {"missing key", "[S]\nL=v\n", std::nullopt},
      {"missing section", "[T]\nK=v\n", std::nullopt},
      {"commented out", "[S]\n;K=v\n", std::nullopt},
      {"empty file", "", std::nullopt},
      {"the absent marker is a value like any other", "[S]\nK=<absent>\n", "<absent>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    IniTextReader reader(c.text);
    EXPECT_EQ(reader.FindString("S", "K"), c.expected);
    // Both lookups run on one reader, so the second also shows that the first left the text
    // usable.
    EXPECT_EQ(reader.ReadString("S", "K"), c.expected.value_or(""));
  }
}

// The limit applies to the value after its quotes are removed: 3000 letters in quotes give 2047
// letters, whereas cutting first would keep the opening quote and lose its partner.
TEST(IniTextReader, CutsLongValuesTo2047BytesOnACharacterBoundary) {
  // One double-byte character, repeated to place the cut either inside a character or right behind
  // one.
  const std::string sjis = "\x83\x65";
  struct CutCase {
    const char* what;
    std::string value;
    std::string expected;
  };
  // 1023 double-byte characters take 2046 bytes, and one more would end at 2048, so it is dropped
  // whole and the result is one byte under the limit. With a single-byte letter in front, 1 + 2046
  // gives exactly 2047 and nothing is split.
  const CutCase cases[] = {
      {"2047 bytes stay", std::string(2047, 'a'), std::string(2047, 'a')},
      {"3000 bytes", std::string(3000, 'a'), std::string(2047, 'a')},
      {"quoted", "\"" + std::string(3000, 'a') + "\"", std::string(2047, 'a')},
      {"double-byte across the cut", [&] { std::string s; for (int i = 0; i < 1500; ++i) s += sjis; return s; }(),
       [&] { std::string s; for (int i = 0; i < 1023; ++i) s += sjis; return s; }()},
      {"double-byte ending at the cut", [&] { std::string s = "a"; for (int i = 0; i < 1500; ++i) s += sjis; return s; }(),
       [&] { std::string s = "a"; for (int i = 0; i < 1023; ++i) s += sjis; return s; }()},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.what);
    IniTextReader reader("[S]\nK=" + c.value + "\n");
    EXPECT_EQ(reader.ReadString("S", "K"), c.expected);
  }
}

TEST(IniTextReader, ReadsAFileAndTakesAMissingOneAsEmpty) {
  const std::string path = testing::TempDir() + "ini_text_reader_test.ini";
  {
    // Binary mode keeps the CRLF pairs as written; text mode on Windows would turn each into CR CR
    // LF. The enclosing braces close the stream, so the content is on disk before the reader opens
    // the file.
    std::ofstream file(path, std::ios::binary);
    file << "[COMMON]\r\nMAIN_CLASS = TMain\r\n";
  }
  EXPECT_EQ(IniTextReader::FromFile(path).ReadString("COMMON", "MAIN_CLASS"), "TMain");
  // Deleting the file turns the same path into the missing-file case below and leaves nothing
  // behind in the temporary directory.
  std::remove(path.c_str());
  EXPECT_EQ(IniTextReader::FromFile(path).ReadString("COMMON", "MAIN_CLASS"), "");
}

}  // namespace
}  // namespace tavrino
