/*
 * Checks how ParseOptions turns an argument list into options or refuses it. Both tests are
 * tables: a row gives the arguments, whether they are valid and the values expected, and the
 * values are compared only when parsing succeeds. The first covers the settings path, the overlay
 * time and the switches, the second the log mode with its optional count.
 */
#include "inspector/options.h"

#include <gtest/gtest.h>

#include <optional>

namespace tavrino {
namespace {

// Seconds run from 0 to 3600, with 10 as the default. Zero and --pick both turn the overlay off,
// though only zero changes the time. A second path, an unknown switch or a missing number refuses
// the whole line.
TEST(ParseOptions, ReadsPathSecondsAndSwitches) {
  const struct {
    std::vector<std::string> args;
    // When false, the remaining columns of the row are fillers that are not compared.
    bool valid;
    std::string path;
    int seconds;
    bool overlay;
    bool help;
    // Defaults let a row leave out these last two columns; the rows that name a mode must write
    // out noWait as well.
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
    // The arguments themselves serve as the row's label in a failure message.
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    const auto options = ParseOptions(c.args);
    // Stops on a mismatch, since the checks below dereference the options.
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

// The argument after --log is a count only if it consists of digits, and then it must be valid: 1
// to 9999 in at most four digits, so "00001" is refused. Anything else is left for the settings
// path, which is why ".\\12" names a file called 12. Without a count, 3 blocks are used.
TEST(ParseOptions, LogTakesAnOptionalCountBeforeTheSettingsFile) {
  const struct {
    std::vector<std::string> args;
    bool valid;
    // Empty means that log mode is not on, or that the arguments are refused.
    std::optional<int> logBlocks;
    std::string path;
  } cases[] = {
      {{}, true, std::nullopt, ""},
      {{"--log"}, true, 3, ""},
      {{"--log", "10"}, true, 10, ""},
      {{"--log", "1"}, true, 1, ""},
      {{"--log", "9999"}, true, 9999, ""},
      {{"--log", "x.ini"}, true, 3, "x.ini"},
      {{"--log", "5", "x.ini"}, true, 5, "x.ini"},
      {{"x.ini", "--log", "5"}, true, 5, "x.ini"},
      {{"--log", ".\\12"}, true, 3, ".\\12"},
      {{"--log", "--no-wait"}, true, 3, ""},
      {{"--log", "0"}, false, std::nullopt, ""},
      {{"--log", "10000"}, false, std::nullopt, ""},
      {{"--log", "00001"}, false, std::nullopt, ""},
      // Only digits make a count; anything else is the settings file.
      {{"--log", "-1"}, true, 3, "-1"},
      {{"x.ini", "--log", "y.ini"}, false, std::nullopt, ""},
      // One mode a run.
      {{"--pick", "--log"}, false, std::nullopt, ""},
      {{"--log", "2", "--pick"}, false, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    const auto options = ParseOptions(c.args);
    ASSERT_EQ(options.has_value(), c.valid);
    if (!options) continue;
    const bool logMode = options->Mode == InspectorMode::Log;
    // LogBlocks is looked at only in log mode. The conversion to an optional lets one comparison
    // cover both the mode and the count.
    EXPECT_EQ(logMode ? std::optional<int>(options->LogBlocks) : std::nullopt, c.logBlocks);
    EXPECT_EQ(options->SettingsPath, c.path);
  }
}

}  // namespace
}  // namespace tavrino
