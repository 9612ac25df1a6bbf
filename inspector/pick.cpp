#include "inspector/pick.h"

#include <cstdio>

#include "driver/locate.h"
#include "inspector/report.h"
#include "inspector/settings_lines.h"
#include "inspector/window_text.h"

namespace tavrino {
namespace {

std::string Number(std::int32_t value) { return std::to_string(value); }

std::string Coordinates(Point p) { return "(" + Number(p.X) + ", " + Number(p.Y) + ")"; }

std::string Quoted(const std::string& ansi, const ToUtf8Function& toUtf8) { return "\"" + toUtf8(ansi) + "\""; }

// The direct child of `mdi` that holds `window`; kNoWindow when it is not below `mdi`.
WindowHandle MdiChildHolding(WindowTree& tree, WindowHandle window, WindowHandle mdi) {
  for (int depth = 0; window != kNoWindow && depth < kMaxWindowDepth; ++depth) {
    const WindowHandle parent = tree.Parent(window);
    if (parent == mdi) return window;
    window = parent;
  }
  return kNoWindow;
}

void AddLine(std::string& text, const std::string& line) { text += line + "\n"; }

}  // namespace

Pick PickAt(Uses<WindowTree, WindowState, ProcessFacts> windows, const LinkSettings& settings, Point screen) {
  WindowTree& tree = windows.Get<WindowTree>();
  Pick pick;
  pick.Screen = screen;
  const WindowHandle hit = tree.WindowAtPoint(screen.X, screen.Y);
  if (hit == kNoWindow) return pick;
  const WindowHandle top = tree.TopLevelOf(hit);
  pick.TopLevel = Describe(windows, top, WindowPlace::TopLevel);
  pick.ProcessName = windows.Get<ProcessFacts>().OwnerProcessName(top);
  const WindowHandle main = FindMainWindow(windows, settings);
  pick.MainFound = main != kNoWindow;
  pick.IsMain = pick.MainFound && main == top;

  const WindowHandle mdi = FindMdiClient(windows, top);
  pick.HasMdiArea = mdi != kNoWindow;
  if (mdi == kNoWindow) return pick;
  // Within the top-level window's own tree, as the inspection's click checks
  // look, so that a pick and a check of the same point name the same control.
  const WindowHandle deepest = tree.WindowAtPointWithin(top, screen.X, screen.Y);
  const WindowHandle child = MdiChildHolding(tree, deepest, mdi);
  if (child == kNoWindow) return pick;
  pick.MdiChild = Describe(windows, child, WindowPlace::MdiChild);
  if (deepest != child) pick.Control = Describe(windows, deepest, PlaceOf(tree, deepest, mdi));
  // From the pointer, not from the control: a button Tavrino draws itself
  // has no window, and the click goes where the pointer is.
  if (pick.MdiChild->Rect) {
    pick.Offset = Point{screen.X - pick.MdiChild->Rect->Left, screen.Y - pick.MdiChild->Rect->Top};
  }
  // The link's own lookups, in this window's MDI area: a second window of the
  // same class and caption behind the first is not the one the link uses.
  if (FindMenuWindow(windows, mdi, settings) == child) {
    pick.Role = PickRole::MainMenu;
  } else if (FindSearchWindow(windows, mdi, settings) == child) {
    pick.Role = PickRole::SearchScreen;
  }
  return pick;
}

std::string FormatPick(const Pick& pick, int number, const ToUtf8Function& toUtf8) {
  std::string text;
  AddLine(text, "■ 記録 " + std::to_string(number) + "  画面 " + Coordinates(pick.Screen));
  if (!pick.TopLevel) {
    AddLine(text, "  ポインターの下にウィンドウがありません。");
    return text;
  }
  AddLine(text,
          "  ウィンドウ: " + WindowText(*pick.TopLevel, toUtf8) + "  プロセス " + Quoted(pick.ProcessName, toUtf8));
  if (!pick.HasMdiArea) {
    AddLine(
        text,
        "    MDI 領域 (クラス \"MDIClient\" の子ウィンドウ) がありません。タヴリノのメインウィンドウではありません。");
    return text;
  }
  if (pick.IsMain) {
    AddLine(text, "    設定で見つかるメインウィンドウです。");
  } else {
    AddLine(text,
            pick.MainFound
                ? "    設定で見つかるメインウィンドウとは別のウィンドウです。これがタヴリノなら、次の 2 行を写します:"
                : "    設定ではメインウィンドウが見つかりません。これがタヴリノなら、次の 2 行を写します:");
    AddLine(text, "    " + SettingsLine("MAIN_CLASS", pick.TopLevel->ClassName, toUtf8));
    AddLine(text, "    " + SettingsLine("MAIN_CAPTION", pick.TopLevel->Caption, toUtf8));
  }
  // Written into [TARGET], it keeps the link off another program's window
  // with the same class and caption.
  if (!pick.ProcessName.empty()) {
    AddLine(text, "    [TARGET] の行: " + SettingsLine("PROCESS", pick.ProcessName, toUtf8));
  }
  if (!pick.MdiChild) {
    AddLine(text,
            "  ポインターは MDI 領域の子ウィンドウの上にありません。メインメニューか検索画面の部品を指してください。");
    return text;
  }
  AddLine(text, "  MDI 領域の子ウィンドウ: " + WindowText(*pick.MdiChild, toUtf8));
  if (pick.Control) {
    AddLine(text, "  ポインターの下の部品: " + WindowText(*pick.Control, toUtf8));
  } else {
    AddLine(
        text,
        "  ポインターの下の部品: 子ウィンドウそのもの (ウィンドウを持たない部品でも、位置はポインターから求めます)");
  }
  if (!pick.Offset) {
    AddLine(text,
            "  子ウィンドウの外枠を読み取れません。もう一度 " + std::string(kPickKeyName) + " キーを押してください。");
    return text;
  }
  const Point frame{pick.Screen.X - pick.Offset->X, pick.Screen.Y - pick.Offset->Y};
  AddLine(text, "  オフセット " + Coordinates(*pick.Offset) + " = ポインター " + Coordinates(pick.Screen) +
                    " - 子ウィンドウの外枠の左上 " + Coordinates(frame));
  if (pick.Role == PickRole::MainMenu) AddLine(text, "  設定で見つかるメインメニューです。");
  if (pick.Role == PickRole::SearchScreen) AddLine(text, "  設定で見つかる検索画面です。");
  return text;
}

}  // namespace tavrino
