/*
 * Checks how a log text is cut down to its last few blocks. A table pairs a text and a number of
 * blocks with the exact tail expected. A block begins where kLogBlockStart opens a line and runs
 * to the next such line or the end of the text, so a block cut short still counts.
 */
#include "log/last_blocks.h"

#include <gtest/gtest.h>

#include <string>

#include "log/diagnostic_log.h"

namespace tavrino {
namespace {

struct TailCase {
  const char* what;
  std::string text;
  std::size_t count;
  std::string expected;
};

TEST(LastLogBlocks, CutsTheLastBlocksOfTheFile) {
  // The three blocks differ in minute and outcome, so a wrong block or a wrong order cannot
  // compare equal.
  const std::string a = std::string(kLogBlockStart) + "1.0.0 2024-05-01 09:00:00.000 ====\r\nOutcome: linked\r\n\r\n";
  const std::string b = std::string(kLogBlockStart) + "1.0.0 2024-05-01 09:01:00.000 ====\r\nOutcome: failed\r\n\r\n";
  const std::string c = std::string(kLogBlockStart) + "1.0.0 2024-05-01 09:02:00.000 ====\r\nOutcome: no link\r\n\r\n";
  // Whatever precedes the first block is dropped, even when count asks for more blocks than exist.
  const TailCase cases[] = {
      {"the last of three", a + b + c, 1, c},
      {"the last two", a + b + c, 2, b + c},
      {"more than there are", a + b + c, 5, a + b + c},
      {"none asked for", a + b + c, 0, ""},
      {"an empty file", "", 3, ""},
      {"no block at all", "something else\r\n", 3, ""},
      {"a byte order mark", "\xEF\xBB\xBF" + a + b, 2, a + b},
      {"text before the first block", "half a line\r\n" + a + b, 5, a + b},
      {"LF line ends", "x\n" + std::string(kLogBlockStart) + "1\nA\n" + std::string(kLogBlockStart) + "2\nB\n", 1,
       std::string(kLogBlockStart) + "2\nB\n"},
      {"the marker inside a line", a + "Message: " + kLogBlockStart + "\r\n", 1,
       a + "Message: " + kLogBlockStart + "\r\n"},
      {"a last block cut short", a + std::string(kLogBlockStart) + "1.0.0", 1, std::string(kLogBlockStart) + "1.0.0"},
  };
  for (const TailCase& t : cases) {
    SCOPED_TRACE(t.what);
    EXPECT_EQ(LastLogBlocks(t.text, t.count), t.expected);
  }
}

}  // namespace
}  // namespace tavrino
