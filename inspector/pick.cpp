#include "inspector/pick.h"

#include <cstdio>

#include "driver/locate.h"
#include "inspector/report.h"
#include "inspector/window_text.h"

namespace tavrino {
namespace {

// A tree that changes while it is walked must not lead the walk round in a circle.
constexpr int kMaxDepth = 64;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1A'; }

std::string Number(std::int32_t value) { return std::to_string(value); }

std::string Coordinates(Point p) { return "(" + Number(p.X) + ", " + Number(p.Y) + ")"; }

std::string Quoted(const std::string& ansi, const ToUtf8Function& toUtf8) { return "\"" + toUtf8(ansi) + "\""; }

// The direct child of `mdi` that holds `window`; kNoWindow when it is not below `mdi`.
WindowHandle MdiChildHolding(WindowQueries& windows, WindowHandle window, WindowHandle mdi) {
  for (int depth = 0; window != kNoWindow && depth < kMaxDepth; ++depth) {
    const WindowHandle parent = windows.Parent(window);
    if (parent == mdi) return window;
    window = parent;
  }
  return kNoWindow;
}

void AddLine(std::string& text, const std::string& line) { text += line + "\n"; }

void MenuLines(std::string& text, const Pick& pick, const ToUtf8Function& toUtf8) {
  AddLine(text, "    ; メインメニュー: この位置が検索画面を開くボタンのとき");
  AddLine(text, "    " + SettingsLine("MENU_CLASS", pick.MdiChild->ClassName, toUtf8));
  AddLine(text, "    " + SettingsLine("MENU_CAPTION", pick.MdiChild->Caption, toUtf8));
  AddLine(text, "    MENU_BUTTON_POS_X=" + Number(pick.Offset->X));
  AddLine(text, "    MENU_BUTTON_POS_Y=" + Number(pick.Offset->Y));
}

void SearchLines(std::string& text, const Pick& pick, const ToUtf8Function& toUtf8) {
  AddLine(text, "    ; 検索画面: 次の 2 行と、指している部品 (クリアボタン、電話番号欄、検索ボタン) の 2 行");
  AddLine(text, "    " + SettingsLine("FIND_CLASS", pick.MdiChild->ClassName, toUtf8));
  AddLine(text, "    " + SettingsLine("FIND_CAPTION", pick.MdiChild->Caption, toUtf8));
  for (const char* key : {"CLEAR_BUTTON_POS", "TEL_POS", "FIND_BUTTON_POS"}) {
    AddLine(text, std::string("    ") + key + "_X=" + Number(pick.Offset->X));
    AddLine(text, std::string("    ") + key + "_Y=" + Number(pick.Offset->Y));
  }
}

}  // namespace

Pick PickAt(WindowQueries& windows, const LinkSettings& settings, Point screen) {
  Pick pick;
  pick.Screen = screen;
  const WindowHandle hit = windows.WindowAtPoint(screen.X, screen.Y);
  if (hit == kNoWindow) return pick;
  const WindowHandle top = windows.TopLevelOf(hit);
  pick.TopLevel = Describe(windows, top, WindowPlace::TopLevel);
  pick.ProcessName = windows.OwnerProcessName(top);
  const WindowHandle main = FindMainWindow(windows, settings);
  pick.MainFound = main != kNoWindow;
  pick.IsMain = pick.MainFound && main == top;

  const WindowHandle mdi = FindMdiClient(windows, top);
  pick.HasMdiArea = mdi != kNoWindow;
  if (mdi == kNoWindow) return pick;
  // Within the top-level window's own tree, as the inspection's click checks
  // look, so that a pick and a check of the same point name the same control.
  const WindowHandle deepest = windows.WindowAtPointWithin(top, screen.X, screen.Y);
  const WindowHandle child = MdiChildHolding(windows, deepest, mdi);
  if (child == kNoWindow) return pick;
  pick.MdiChild = Describe(windows, child, WindowPlace::MdiChild);
  if (deepest != child) pick.Control = Describe(windows, deepest, PlaceOf(windows, deepest, mdi));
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

std::string SettingsLine(const std::string& key, const std::string& ansiValue, const ToUtf8Function& toUtf8) {
  const std::string& v = ansiValue;
  const bool blankAtEnd = !v.empty() && (IsBlank(v.front()) || IsBlank(v.back()));
  const bool quotedAlready = v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front();
  // The reader takes off one pair of quotes and nothing more, so one more
  // pair keeps whatever is inside.
  return key + "=" + (blankAtEnd || quotedAlready ? "\"" + toUtf8(v) + "\"" : toUtf8(v));
}

std::string FormatPick(const Pick& pick, int number, const ToUtf8Function& toUtf8) {
  std::string text;
  AddLine(text, "■ 記録 " + std::to_string(number) + "  画面 " + Coordinates(pick.Screen));
  if (!pick.TopLevel) {
    AddLine(text, "  ポインターの下にウィンドウがありません。");
    return text;
  }
  AddLine(text, "  ウィンドウ: " + WindowText(*pick.TopLevel, toUtf8) + "  プロセス " +
                    Quoted(pick.ProcessName, toUtf8));
  if (!pick.HasMdiArea) {
    AddLine(text, "    MDI 領域 (クラス \"MDIClient\" の子ウィンドウ) がありません。タヴリノのメインウィンドウではありません。");
    return text;
  }
  if (pick.IsMain) {
    AddLine(text, "    設定で見つかるメインウィンドウです。");
  } else {
    AddLine(text, pick.MainFound ? "    設定で見つかるメインウィンドウとは別のウィンドウです。これがタヴリノなら、次の 2 行を写します:"
                                 : "    設定ではメインウィンドウが見つかりません。これがタヴリノなら、次の 2 行を写します:");
    AddLine(text, "    " + SettingsLine("MAIN_CLASS", pick.TopLevel->ClassName, toUtf8));
    AddLine(text, "    " + SettingsLine("MAIN_CAPTION", pick.TopLevel->Caption, toUtf8));
  }
  if (!pick.MdiChild) {
    AddLine(text, "  ポインターは MDI 領域の子ウィンドウの上にありません。メインメニューか検索画面の部品を指してください。");
    return text;
  }
  AddLine(text, "  MDI 領域の子ウィンドウ: " + WindowText(*pick.MdiChild, toUtf8));
  if (pick.Control) {
    AddLine(text, "  ポインターの下の部品: " + WindowText(*pick.Control, toUtf8));
  } else {
    AddLine(text, "  ポインターの下の部品: 子ウィンドウそのもの (ウィンドウを持たない部品でも、位置はポインターから求めます)");
  }
  if (!pick.Offset) {
    AddLine(text, "  子ウィンドウの外枠を読み取れません。もう一度 " + std::string(kPickKeyName) + " キーを押してください。");
    return text;
  }
  const Point frame{pick.Screen.X - pick.Offset->X, pick.Screen.Y - pick.Offset->Y};
  AddLine(text, "  オフセット " + Coordinates(*pick.Offset) + " = ポインター " + Coordinates(pick.Screen) +
                    " - 子ウィンドウの外枠の左上 " + Coordinates(frame));
  switch (pick.Role) {
    case PickRole::MainMenu:
      AddLine(text, "  設定で見つかるメインメニューです。設定ファイルに写す行:");
      MenuLines(text, pick, toUtf8);
      break;
    case PickRole::SearchScreen:
      AddLine(text, "  設定で見つかる検索画面です。設定ファイルに写す行:");
      SearchLines(text, pick, toUtf8);
      break;
    case PickRole::Unknown:
      AddLine(text, "  設定ファイルに写す行 (この子ウィンドウがメインメニューなら前の組、検索画面なら後の組):");
      MenuLines(text, pick, toUtf8);
      SearchLines(text, pick, toUtf8);
      break;
  }
  return text;
}

std::string PickIntroText() {
  return std::string("■ 位置の記録\n") +
         "  タヴリノの部品 (メインメニューの検索画面を開くボタン、クリアボタン、電話番号欄、検索ボタン) に\n"
         "  マウスポインターを合わせて " + kPickKeyName + " キーを押すと、その位置の設定行を表示します。クリックは要りません。\n" +
         "  " + kFinishKeyName + " キーで終わります。このプログラムが動いている間、" + kPickKeyName + " と " +
         kFinishKeyName + " はタヴリノにもほかのプログラムにも届きません。\n\n";
}

std::string PickEndText(int picks) {
  return "位置の記録を終わります (" + std::to_string(picks) + " 件)。\n";
}

}  // namespace tavrino
