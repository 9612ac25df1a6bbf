#include "driver/locate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/fake_tavrino.h"

namespace tavrino {
namespace {

TEST(CountMenuWindowsBelow, CountsExactClassNamesAtEveryDepth) {
  struct Case {
    const char* name;
    std::vector<std::string> childClasses;       // children of the MDI client
    std::vector<std::string> grandchildClasses;  // children of its first child
    std::string menuClass;
    std::int32_t expected;
  };
  const std::vector<Case> cases = {
      {"none", {"TfrmSearch"}, {}, "TfrmMenu", 0},
      {"one child", {"TfrmMenu"}, {}, "TfrmMenu", 1},
      {"letter case counts", {"tfrmmenu", "TFRMMENU"}, {}, "TfrmMenu", 0},
      {"a prefix is not a match", {"TfrmMenuX", "TfrmMen"}, {}, "TfrmMenu", 0},
      {"child and grandchild", {"TfrmMenu"}, {"TfrmMenu"}, "TfrmMenu", 2},
      {"grandchildren only", {"TPanel"}, {"TfrmMenu", "TfrmMenu", "TfrmMenu"}, "TfrmMenu", 3},
      {"empty class matches nothing", {"TfrmMenu", "TPanel"}, {}, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWindowSystem windows;
    const auto mainWindow = windows.Add(kNoWindow, "TfrmTavrinoMain", "Tavrino");
    const auto mdiClient = windows.Add(mainWindow, "MDIClient", "");
    windows.Add(mainWindow, "TfrmMenu", "outside the MDI client");
    WindowHandle firstChild = kNoWindow;
    for (const auto& name : c.childClasses) {
      const auto child = windows.Add(mdiClient, name, "");
      firstChild = firstChild == kNoWindow ? child : firstChild;
    }
    for (const auto& name : c.grandchildClasses) {
      windows.Add(firstChild, name, "");
    }
    EXPECT_EQ(CountMenuWindowsBelow(windows, mdiClient, c.menuClass), c.expected);
    // Counted afresh each time, not added to the last count.
    EXPECT_EQ(CountMenuWindowsBelow(windows, mdiClient, c.menuClass), c.expected);
  }
}

TEST(Locate, FindsWhatTheLinkWouldWithoutSendingInput) {
  FakeTavrino t;
  const auto mainWindow = FindMainWindow(t.windows, t.settings);
  const auto mdiClient = FindMdiClient(t.windows, mainWindow);
  EXPECT_EQ(mainWindow, t.mainWindow);
  EXPECT_EQ(mdiClient, t.mdiClient);
  EXPECT_EQ(CountMenuWindowsBelow(t.windows, mdiClient, t.settings.MenuClass), 1);
  EXPECT_EQ(FindMenuWindow(t.windows, mdiClient, t.settings), t.menuWindow);
  EXPECT_EQ(FindSearchWindow(t.windows, mdiClient, t.settings), t.searchWindow);
  EXPECT_EQ(MenuButtonPoint(t.windows, t.menuWindow, t.settings), (Point{130, 150}));
  const auto points = SearchScreenClickPoints(t.windows, t.searchWindow, t.settings);
  ASSERT_TRUE(points);
  EXPECT_EQ(points->ClearButton, (Point{170, 190}));
  EXPECT_EQ(points->Tel, (Point{190, 210}));
  EXPECT_EQ(points->FindButton, (Point{210, 230}));
  EXPECT_EQ(t.windows.Count("GetWindowRect(4)"), 1);
  for (const char* input : {"SetCursorPos", "InjectMouseButton", "SendCharacter", "SetWindowTopMost", "ShowWindow"}) {
    EXPECT_EQ(t.windows.Count(input), 0) << input;
  }
}

TEST(OffsetFrom, AddsToTheTopLeftAndStopsAtThirtyTwoBits) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    WindowRect frame;
    Point offset;
    Point expected;
  };
  const std::vector<Case> cases = {
      {{100, 50, 900, 650}, {0, 0}, {100, 50}},          {{100, 50, 900, 650}, {-120, -7}, {-20, 43}},
      {{-1920, -200, 0, 0}, {30, 40}, {-1890, -160}},    {{kMax - 5, kMax, 0, 0}, {10, 1}, {kMax, kMax}},
      {{kMin + 5, kMin, 0, 0}, {-10, -1}, {kMin, kMin}}, {{kMax, kMin, 0, 0}, {kMin, kMax}, {-1, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.frame.Left) + " + " + std::to_string(c.offset.X) + ", " +
                 std::to_string(c.frame.Top) + " + " + std::to_string(c.offset.Y));
    EXPECT_EQ(OffsetFrom(c.frame, c.offset), c.expected);
  }
}

}  // namespace
}  // namespace tavrino
