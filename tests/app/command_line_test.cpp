#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrino {
namespace {

struct ArgumentCase {
  std::string commandLine;
  int index;
  std::string expected;
};

const std::vector<ArgumentCase>& ArgumentCases() {
  static const std::vector<ArgumentCase> cases = {
      // The program path is argument 0, split by the same rules.
      {R"("C:\Program Files\Link\TavrinoLink.exe" 0312345678)", 0, R"(C:\Program Files\Link\TavrinoLink.exe)"},
      {R"("C:\Program Files\Link\TavrinoLink.exe" 0312345678)", 1, "0312345678"},
      {"link.exe 0312345678", 1, "0312345678"},
      // No argument, or fewer than asked for.
      {"link.exe", 1, ""},
      {"link.exe   ", 1, ""},
      {"", 0, ""},
      {"link.exe 1 2", 3, ""},
      {"link.exe 1", -1, ""},
      // Only argument 1 is the number; the rest are separate.
      {"link.exe 111 222 333", 2, "222"},
      {"link.exe 111 222 333", 3, "333"},
      // Blanks and every control character separate; runs of them count once.
      {"link.exe\t111\x01\x1f" "222", 2, "222"},
      {"link.exe \r\n 111", 1, "111"},
      {"link.exe 03 1234 5678", 1, "03"},
      // A quoted stretch keeps its blanks; the marks are dropped wherever they are.
      {R"(link.exe "03 1234 5678")", 1, "03 1234 5678"},
      {R"(link.exe 03" "1234)", 1, "03 1234"},
      {R"(link.exe a"b"c)", 1, "abc"},
      {R"(link.exe "a"b"c d" e)", 1, "abc d"},
      // No escape: a backslash before a mark is an ordinary character.
      {R"(link.exe "a\" b")", 1, R"(a\)"},
      {R"(link.exe "a\" b")", 2, "b"},
      // An unclosed quote runs to the end.
      {R"(link.exe "03 1234)", 1, "03 1234"},
      {R"(link.exe ")", 1, ""},
      // Empty quoted pairs at the start of an argument are skipped: an empty
      // argument does not count and the next becomes argument 1.
      {R"(link.exe "" 0312345678)", 1, "0312345678"},
      {R"(link.exe """" "" 0312345678)", 1, "0312345678"},
      {R"(link.exe ""0312345678)", 1, "0312345678"},
      {R"(link.exe "")", 1, ""},
      // ... but not in the middle of one.
      {R"(link.exe 03""12)", 1, "0312"},
      {R"(link.exe 03"" 12)", 2, "12"},
      // Three marks: a pair skipped, then a quoted stretch.
      {R"(link.exe """ x" y)", 1, " x"},
      // Bytes from 0x80 up are characters, not separators (Shift-JIS, 0xA0).
      {"link.exe \x83\x65\x83\x58\x83\x67 2", 1, "\x83\x65\x83\x58\x83\x67"},
      {"link.exe 1\xA0" "2", 1, "1\xA0" "2"},
      {"link.exe \xFF", 1, "\xFF"},
      // The system's command line ends at a zero byte.
      {std::string("link.exe 12\0 34", 15), 1, "12"},
      {std::string("link.exe 12\0 34", 15), 2, ""},
  };
  return cases;
}

TEST(LaunchArgument, SplitsTheCommandLine) {
  for (const ArgumentCase& c : ArgumentCases()) {
    SCOPED_TRACE(testing::Message() << "command line [" << c.commandLine << "] index " << c.index);
    EXPECT_EQ(LaunchArgument(c.commandLine, c.index), c.expected);
  }
}

// The log masks the bytes these positions name: they must be the argument's
// own bytes, all of them, and never a quote mark or a separator around it.
TEST(ArgumentPositions, NameTheBytesOfEachArgumentInOrder) {
  for (const ArgumentCase& c : ArgumentCases()) {
    SCOPED_TRACE(testing::Message() << "command line [" << c.commandLine << "] index " << c.index);
    const auto arguments = ArgumentPositions(c.commandLine);
    std::string picked;
    if (c.index >= 0 && static_cast<std::size_t>(c.index) < arguments.size()) {
      for (std::size_t pos : arguments[static_cast<std::size_t>(c.index)]) picked += c.commandLine.at(pos);
    }
    EXPECT_EQ(picked, c.expected);
    std::size_t previous = 0;
    bool first = true;
    for (const auto& argument : arguments) {
      for (std::size_t pos : argument) {
        EXPECT_TRUE(first || pos > previous);
        first = false;
        previous = pos;
      }
    }
  }
  // The quote marks around and inside an argument are no part of it.
  const std::string quoted = R"("C:\a b\link.exe" 03"12" "34 56")";
  const std::vector<std::vector<std::size_t>> expected = {
      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {18, 19, 21, 22}, {26, 27, 28, 29, 30}};
  EXPECT_EQ(ArgumentPositions(quoted), expected);
}

}  // namespace
}  // namespace tavrino
