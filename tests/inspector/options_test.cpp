#include "inspector/options.h"

#include <gtest/gtest.h>

namespace tavrino {
namespace {

TEST(ParseOptions, ReadsPathSecondsAndSwitches) {
  const struct {
    std::vector<std::string> args;
    bool valid;
    std::string path;
    int seconds;
    bool overlay;
    bool help;
    bool noWait = false;
    InspectorMode mode = InspectorMode::Report;
  } cases[] = {
      {{}, true, "", 10, true, false},
      {{"C:\\設定\\TavrinoLink.ini"}, true, "C:\\設定\\TavrinoLink.ini", 10, true, false},
      {{"--seconds", "3", "x.ini"}, true, "x.ini", 3, true, false},
      {{"x.ini", "--no-overlay"}, true, "x.ini", 10, false, false},
      {{"--seconds", "0"}, true, "", 0, false, false},
      {{"--seconds", "3600"}, true, "", 3600, true, false},
      {{"--help"}, true, "", 10, true, true},
      {{"--no-wait", "x.ini"}, true, "x.ini", 10, true, false, true},
      {{"/?"}, true, "", 10, true, true},
      // The markers would lie over the controls being pointed at.
      {{"--pick"}, true, "", 10, false, false, false, InspectorMode::Pick},
      {{"x.ini", "--pick", "--seconds", "5"}, true, "x.ini", 5, false, false, false, InspectorMode::Pick},
      {{"--seconds"}, false, "", 0, false, false},
      {{"--seconds", "3601"}, false, "", 0, false, false},
      {{"--seconds", "-1"}, false, "", 0, false, false},
      {{"--seconds", "1.5"}, false, "", 0, false, false},
      {{"--colour"}, false, "", 0, false, false},
      {{"a.ini", "b.ini"}, false, "", 0, false, false},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    const auto options = ParseOptions(c.args);
    ASSERT_EQ(options.has_value(), c.valid);
    if (!options) continue;
    EXPECT_EQ(options->SettingsPath, c.path);
    EXPECT_EQ(options->OverlaySeconds, c.seconds);
    EXPECT_EQ(options->Overlay, c.overlay);
    EXPECT_EQ(options->Help, c.help);
    EXPECT_EQ(options->NoWait, c.noWait);
    EXPECT_EQ(options->Mode, c.mode);
  }
}

}  // namespace
}  // namespace tavrino
