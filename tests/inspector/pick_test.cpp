/*
 * Points at places in the fake Tavrino and checks what PickAt finds there and how FormatPick words
 * it. PickAt takes the windows, the settings and a screen position, and gives the offset from the
 * frame of the MDI child under the pointer, with the role that child has in the settings. The
 * offset is the value a settings file needs, so it is compared exactly, while the text is searched
 * for lines that must and must not appear. A last test checks that picking leaves the desktop
 * alone.
 */
#include "inspector/pick.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "tests/support/tavrino_scene.h"

namespace tavrino {
namespace {

// The scene's search screen has its frame at (420, 110) and its telephone
// field at (440, 200)-(640, 225); the menu's frame is at (110, 110).
TEST(PickAt, GivesTheOffsetFromTheMdiChildsFrameAndWhatLiesThere) {
  const struct Case {
    const char* name;
    // May be null for a row that uses the scene as built.
    std::function<void(TavrinoScene&)> arrange;
    Point pointer;
    // Empty when the pointer is not over an MDI child, as there is then no frame to measure from.
    std::optional<Point> offset;
    PickRole role;
    std::vector<const char*> shown;
    // Mostly settings lines that would mislead: MAIN_CLASS is not offered when the settings
    // already find the window or when the window has no MDI area.
    std::vector<const char*> notShown;
  } cases[] = {
      {"the telephone field, a window of its own",
       nullptr,
       {470, 210},
       Point{50, 100},
       PickRole::SearchScreen,
       {"MDI 領域の子ウィンドウ: 0x00000005  クラス \"TFindForm\"  キャプション \"Customer search\"",
        "ポインターの下の部品: 0x00000007  クラス \"TEdit\"  テキスト 0 文字", "設定で見つかる検索画面です。",
        "  オフセット (50, 100) = ポインター (470, 210) - 子ウィンドウの外枠の左上 (420, 110)\n",
        "設定で見つかるメインウィンドウです。", "    [TARGET] の行: PROCESS=Tavrino.exe\n"},
       {"MENU_CLASS=", "MAIN_CLASS=", "TEL_POS_X="}},
      {"a control Tavrino draws without a window: the pointer decides",
       nullptr,
       {800, 400},
       Point{380, 290},
       PickRole::SearchScreen,
       {"ポインターの下の部品: 子ウィンドウそのもの", "  オフセット (380, 290) = "},
       {}},
      {"the menu's button",
       nullptr,
       {160, 165},
       Point{50, 55},
       PickRole::MainMenu,
       {"設定で見つかるメインメニューです。", "  オフセット (50, 55) = "},
       {"検索画面です。"}},
      {"a window the settings do not name yet",
       [](TavrinoScene& t) { t.settings.FindCaption = ""; },
       {470, 210},
       Point{50, 100},
       PickRole::Unknown,
       {"  オフセット (50, 100) = "},
       {"検索画面です。", "メインメニューです。"}},
      {"main window not found by the settings: its lines are offered",
       [](TavrinoScene& t) { t.settings.MainCaption = "Tavrino 2"; },
       {470, 210},
       Point{50, 100},
       PickRole::SearchScreen,
       {"設定ではメインウィンドウが見つかりません。",
        "    MAIN_CLASS=TDemoMain\n    MAIN_CAPTION=Tavrino\n    [TARGET] の行: PROCESS=Tavrino.exe\n"},
       {}},
      {"a second program like Tavrino in front of the one the settings find",
       [](TavrinoScene& t) {
         // A second full tree whose search screen has its frame at (400, 100), so the offset is
         // (470, 210) less that, (70, 110). Measured from the first program's screen it would be
         // (50, 100), which would show that the wrong tree was used. The role is still
         // SearchScreen because class and caption match the settings, even though the main window
         // is a different one.
         const WindowHandle other = t.windows.Add(kNoWindow, "TDemoMain", "Tavrino (test)", {0, 0, 1000, 900});
         const WindowHandle otherMdi = t.windows.Add(other, "MDIClient", "", {4, 30, 996, 896});
         t.windows.Add(otherMdi, "TFindForm", "Customer search", {400, 100, 900, 500});
         t.windows.Get(other).ProcessName = "TavrinoTest.exe";
         // In front, as the last window the user brought up.
         t.windows.InFront[{470, 210}] = other;
       },
       {470, 210},
       Point{70, 110},
       PickRole::SearchScreen,
       {"プロセス \"TavrinoTest.exe\"", "設定で見つかるメインウィンドウとは別のウィンドウです。",
        "    MAIN_CLASS=TDemoMain\n    MAIN_CAPTION=Tavrino (test)\n"},
       {}},
      {"a field inside a panel: the MDI child is the panel's parent",
       [](TavrinoScene& t) {
         // The offset must be taken from the search screen's frame: (450, 330) less (420, 110) is
         // (30, 220). From the panel's corner it would be (20, 30).
         const WindowHandle panel = t.windows.Add(t.search, "TPanel", "", {430, 300, 870, 490});
         t.windows.Add(panel, "TDBEdit", "0312345678", {440, 320, 640, 345});
       },
       {450, 330},
       Point{30, 220},
       PickRole::SearchScreen,
       {"ポインターの下の部品: 0x0000000A  クラス \"TDBEdit\"  テキスト 10 文字", "  オフセット (30, 220) = "},
       {"0312345678"}},
      {"the bare MDI area between the children",
       nullptr,
       {600, 600},
       std::nullopt,
       PickRole::Unknown,
       {"ポインターは MDI 領域の子ウィンドウの上にありません。"},
       {"オフセット"}},
      {"another program without an MDI area",
       [](TavrinoScene& t) {
         // Has no MDIClient child, so the pick names the window and its program but gives neither
         // an offset nor settings lines.
         const WindowHandle memo = t.windows.Add(kNoWindow, "Notepad", "memo", {950, 0, 1250, 300});
         t.windows.Get(memo).ProcessName = "notepad.exe";
       },
       {1000, 100},
       std::nullopt,
       PickRole::Unknown,
       {"クラス \"Notepad\"  キャプション \"memo\"  プロセス \"notepad.exe\"",
        "MDI 領域 (クラス \"MDIClient\" の子ウィンドウ) がありません。"},
       {"MAIN_CLASS=", "オフセット"}},
      {"no window at all under the pointer",
       nullptr,
       {1200, 1000},
       std::nullopt,
       PickRole::Unknown,
       {"ポインターの下にウィンドウがありません。"},
       {"MAIN_CLASS="}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene for each row also restarts the handles, which the expected texts spell out.
    TavrinoScene t;
    t.BuildTavrino();
    // Calling an empty std::function throws, so rows without an arrange step are skipped here.
    if (c.arrange) c.arrange(t);
    const Pick pick = PickAt(t.windows, t.settings, c.pointer);
    EXPECT_EQ(pick.Offset, c.offset);
    EXPECT_EQ(pick.Role, c.role);
    // The 3 is the record number, which has to come back in the heading checked next.
    const std::string text = FormatPick(pick, 3, TavrinoScene::Identity);
    EXPECT_TRUE(
        text.starts_with("■ 記録 3  画面 (" + std::to_string(c.pointer.X) + ", " + std::to_string(c.pointer.Y) + ")\n"))
        << text;
    // The wanted line is printed with the whole text, since the trace names only the row and not
    // which of its lines failed.
    for (const char* line : c.shown) EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    for (const char* line : c.notShown) EXPECT_EQ(text.find(line), std::string::npos) << line << "\n" << text;
  }
}

TEST(PickAt, SendsNothing) {
  TavrinoScene t;
  t.BuildTavrino();
  // Picks the telephone field, a point where the link would click and type; the returned pick is
  // not needed.
  PickAt(t.windows, t.settings, {470, 210});
  // SetPinMark is on this list as well: picking must not leave a mark on the window either.
  for (const char* call : {"SetWindowTopMost", "SetForegroundWindow", "ShowWindow", "SetCursorPos", "InjectMouseButton",
                           "SendCharacter", "SetPinMark"}) {
    SCOPED_TRACE(call);
    EXPECT_EQ(t.windows.Count(call), 0);
  }
}

}  // namespace
}  // namespace tavrino
