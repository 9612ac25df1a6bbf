#include "inspector/settings_lines.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/ini_text_reader.h"
#include "tests/support/tavrino_scene.h"

namespace tavrino {
namespace {

// A printed line pasted into the settings file (saved in Shift-JIS, as the
// guide says) must read back as the very caption it was made from, through
// the reader TavrinoLink's settings are held to.
TEST(SettingsLine, ReadsBackAsTheCaptionItWasMadeFrom) {
  const std::string search = "\x8C\xDA\x8B\x71\x8C\x9F\x8D\xF5";  // 顧客検索 in code page 932
  const std::string show = "\x95\x5C\x8E\xA6";                    // 表示: a backslash as a trail byte
  const struct {
    std::string caption;
    std::string line;
  } cases[] = {
      {search, "KEY=" + search},
      {show, "KEY=" + show},
      {"", "KEY="},
      {" " + search, "KEY=\" " + search + "\""},
      {search + "\t", "KEY=\"" + search + "\t\""},
      {"\"" + search + "\"", "KEY=\"\"" + search + "\"\""},
      {"'" + show + "'", "KEY=\"'" + show + "'\""},
      {"\"" + search + "'", "KEY=\"" + search + "'"},
      {"a\"b", "KEY=a\"b"},
      {"; " + search, "KEY=; " + search},
      {"a = b", "KEY=a = b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string line = SettingsLine("KEY", c.caption, TavrinoScene::Identity);
    EXPECT_EQ(line, c.line);
    IniTextReader reader("[S]\r\n" + line + "\r\n");
    EXPECT_EQ(reader.ReadString("S", "KEY"), c.caption);
  }
}

}  // namespace
}  // namespace tavrino
