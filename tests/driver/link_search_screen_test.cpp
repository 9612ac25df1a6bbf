// Opening the search screen: the menu press when the menu is up, and the
// points read from the search window's frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "driver/link.h"
#include "driver/link_checks.h"
#include "driver/link_outcome.h"
#include "driver/messages.h"
#include "driver/top_most_pin.h"
#include "tests/driver/link_test_calls.h"
#include "tests/support/fake_tavrino.h"

namespace tavrino {
namespace {

using namespace link_test;

// A second menu window is how the link tells that the search screen is already up: the record
// holds no lookup of the menu window, no read of its frame and no press at 130, 150. The three
// points come from the search window's corner at 130, 140 plus each setting's offset, so 40, 50
// for the clear button gives 170, 190. The single digit "7" arrives as character 55.
TEST(RunLink, FullLinkWithSearchScreenUpSkipsTheMenu) {
  FakeTavrino t;
  auto& windows = t.windows;
  t.AddSecondMenuWindow();
  t.Link("7");
  const Calls expected = {
      R"(FindChildWindow(0, "TfrmTavrinoMain", "Tavrino") = 1)",
      R"(FindChildWindow(1, "MDIClient", any) = 2)",
      "Descendants(2)",
      R"(ClassName(3) = "TfrmMenu")",
      R"(ClassName(4) = "TfrmSearch")",
      R"(ClassName(5) = "TfrmMenu")",
      "SetWindowTopMostAsync(1, true)",
      "SetForegroundWindow(1)",
      "IsMinimized(1) = false",
      "IsMaximized(1) = false",
      "ShowWindowAsync(1, Restore)",
      "WaitForOwnerInputIdle(1, 10000)",
      "IsWindowVisible(1) = true",
      R"(FindChildWindow(2, "TfrmSearch", "Customer Search") = 4)",
      "GetWindowRect(4) = {130, 140, 930, 740}",
      "SetCursorPos(170, 190)",
      "MouseButtonsSwapped() = false",
      "InjectMouseButton(Left, down, 170, 190)",
      "InjectMouseButton(Left, up, 170, 190)",
      "SetCursorPos(190, 210)",
      "MouseButtonsSwapped() = false",
      "InjectMouseButton(Left, down, 190, 210)",
      "InjectMouseButton(Left, up, 190, 210)",
      "SendCharacter(4, 55)",
      "SetCursorPos(210, 230)",
      "MouseButtonsSwapped() = false",
      "InjectMouseButton(Left, down, 210, 230)",
      "InjectMouseButton(Left, up, 210, 230)",
      "SetWindowTopMostAsync(1, false)",
  };
  EXPECT_EQ(windows.CallsWithout(kPacingAndChecks), expected);
}

TEST(RunLink, OffsetsAreAddedToTheFrameAsTheyAre) {
  struct Case {
    Point offset;
    Calls pointer;
  };
  // The menu window's corner is 110, 120 and the search window's is 130, 140. An offset of -5, -10
  // therefore gives 105, 110 for the menu press and 125, 130 for the other three, with nothing
  // clamped to the frame.
  const std::vector<Case> cases = {
      {{0, 0},
       {"SetCursorPos(110, 120)", "SetCursorPos(130, 140)", "SetCursorPos(130, 140)", "SetCursorPos(130, 140)"}},
      // Outside the menu and search windows but still on Tavrino: pressed.
      {{-5, -10},
       {"SetCursorPos(105, 110)", "SetCursorPos(125, 130)", "SetCursorPos(125, 130)", "SetCursorPos(125, 130)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset.X) + ", " + std::to_string(c.offset.Y));
    FakeTavrino t;
    // One offset for all four settings makes the three search window points coincide, so a wrong
    // frame or a changed offset shows at once.
    t.settings.MenuButtonPos = t.settings.ClearButtonPos = t.settings.TelPos = t.settings.FindButtonPos = c.offset;
    t.Link();
    EXPECT_EQ(t.windows.CallsStartingWith({"SetCursorPos"}), c.pointer);
    // Four presses, each a down and an up. Even a point outside its own window's frame must still
    // be pressed.
    EXPECT_EQ(t.windows.Count("InjectMouseButton"), 8);
  }
}

}  // namespace
}  // namespace tavrino
