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

namespace tavrino {
namespace {

// Another program's top-level window with Tavrino's class and caption: a copy
// of the demo, a page in a browser's sandbox.
TEST(FindMainWindow, PassesOverAWindowThatIsNotTavrinosProgram) {
  const struct {
    const char* name;
    std::string process;       // PROCESS=
    std::string otherProgram;  // the window in front
    IntegrityLevel otherIntegrity;
    bool otherHasTavrinosTexts;
    bool realOneRuns;
    const char* expected;  // "real", "other" or "none"
  } cases[] = {
      {"no PROCESS: the front-most, as always", "", "TavrinoDemo.exe", 0x2000, true, true, "other"},
      {"PROCESS names Tavrino's file", "Tavrino.exe", "TavrinoDemo.exe", 0x2000, true, true, "real"},
      {"PROCESS as a path, in other letters", "C:\\Tavrino\\TAVRINO.EXE", "Copy.exe", 0x2000, true, true, "real"},
      {"PROCESS names the other program", "TavrinoDemo.exe", "TavrinoDemo.exe", 0x2000, true, true, "other"},
      {"only the other program runs", "Tavrino.exe", "TavrinoDemo.exe", 0x2000, true, false, "none"},
      {"a low-integrity window is never Tavrino", "", "Tavrino.exe", 0x1000, true, true, "real"},
      {"an untrusted one neither", "Tavrino.exe", "Tavrino.exe", 0x0000, true, true, "real"},
      {"nor when it is the only one", "", "Tavrino.exe", 0x1000, true, false, "none"},
      {"a high-integrity one may be", "", "Tavrino.exe", 0x3000, true, true, "other"},
      {"a window with other texts is no match", "Tavrino.exe", "Tavrino.exe", 0x2000, false, false, "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWindowSystem windows;
    LinkSettings settings;
    settings.MainClass = "TfrmTavrinoMain";
    settings.MainCaption = "Tavrino";
    settings.Process = c.process;
    const WindowHandle other = windows.Add(kNoWindow, c.otherHasTavrinosTexts ? "tfrmtavrinomain" : "TfrmOther",
                                           c.otherHasTavrinosTexts ? "TAVRINO" : "Tavrino");
    windows.Get(other).ProcessName = c.otherProgram;
    windows.Get(other).Integrity = c.otherIntegrity;
    windows.Get(other).ProcessId = 7;
    windows.Add(kNoWindow, "TfrmTavrinoMain", "Another caption");
    const WindowHandle real = c.realOneRuns ? windows.Add(kNoWindow, "TfrmTavrinoMain", "Tavrino") : kNoWindow;
    const WindowHandle expected = std::string(c.expected) == "real"    ? real
                                  : std::string(c.expected) == "other" ? other
                                                                       : kNoWindow;
    EXPECT_EQ(FindMainWindow(windows, settings), expected);
  }
}

// A window whose program file cannot be read is not the one PROCESS names.
TEST(FindMainWindow, AProgramFileThatCannotBeReadIsNotTavrinos) {
  FakeWindowSystem windows;
  LinkSettings settings;
  settings.MainClass = "TfrmTavrinoMain";
  settings.MainCaption = "Tavrino";
  const WindowHandle main = windows.Add(kNoWindow, "TfrmTavrinoMain", "Tavrino");
  windows.Get(main).ProcessName = "";
  EXPECT_EQ(FindMainWindow(windows, settings), main);
  settings.Process = "Tavrino.exe";
  EXPECT_EQ(FindMainWindow(windows, settings), kNoWindow);
}

// The order is the window manager's: the front-most qualifying match wins,
// whatever order the windows were made in.
TEST(FindMainWindow, TriesTheMatchesInZOrder) {
  FakeWindowSystem windows;
  LinkSettings settings;
  settings.MainClass = "TfrmTavrinoMain";
  settings.MainCaption = "Tavrino";
  settings.Process = "Tavrino.exe";
  const WindowHandle behind = windows.Add(kNoWindow, "TfrmTavrinoMain", "Tavrino");
  const WindowHandle impostor = windows.Add(kNoWindow, "TfrmTavrinoMain", "Tavrino");
  windows.Get(impostor).ProcessName = "Other.exe";
  windows.Get(impostor).ZOrder = -2;
  const WindowHandle front = windows.Add(kNoWindow, "TfrmTavrinoMain", "Tavrino");
  windows.Get(front).ZOrder = -1;
  EXPECT_EQ(FindMainWindow(windows, settings), front);
  windows.Get(front).ProcessName = "Other.exe";
  EXPECT_EQ(FindMainWindow(windows, settings), behind);
}

}  // namespace
}  // namespace tavrino
