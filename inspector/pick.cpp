#include "inspector/pick.h"

#include <cstdio>

#include "driver/locate.h"
#include "driver/messages.h"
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

std::string PositionLines(const char* key, Point p) {
  return std::string(key) + "_X=" + Number(p.X) + "\n" + key + "_Y=" + Number(p.Y) + "\n";
}

std::string Indented(const std::string& lines, const char* indent) {
  std::string out;
  std::size_t start = 0;
  while (start < lines.size()) {
    const std::size_t end = lines.find('\n', start);
    out += indent + lines.substr(start, end - start) + "\n";
    start = end + 1;
  }
  return out;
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

Calibration::Calibration(const LinkSettings& settings) {
  m_result.AutoLink = settings.AutoLink;
  m_result.WaitSec = settings.WaitSec;
}

std::string Calibration::Prompt() const {
  const bool onSearchScreen = m_next != LinkStep::MenuButton;
  return "  次は「" + NumberedStepName(m_next) + "」" +
         (onSearchScreen ? "(検索画面)" : "(メインメニューの、検索画面を開くボタン)") + " を指して " + kPickKeyName +
         " キーを押します。\n";
}

std::string Calibration::Take(const Pick& pick, const ToUtf8Function& toUtf8) {
  std::string refusal;
  if (!pick.MdiChild || !pick.Offset) {
    refusal = "  この記録は「" + NumberedStepName(m_next) + "」には使えません。\n";
  } else if (m_next == LinkStep::MenuButton) {
    if (pick.Role == PickRole::SearchScreen) {
      refusal = "  設定で見つかる検索画面です。まずメインメニューの、検索画面を開くボタンを指してください。\n";
    }
  } else if (pick.TopLevel->Handle != m_main) {
    refusal = "  記録したメインメニューとは別のプログラムのウィンドウです。同じタヴリノの検索画面を指してください。\n";
  } else if (pick.MdiChild->Handle == m_menu) {
    refusal = "  記録したメインメニューの上です。メインメニューのボタンで検索画面を開き、検索画面の" +
              std::string(StepName(m_next)) + "を指してください。\n";
  } else if (m_next != LinkStep::ClearButton && pick.MdiChild->Handle != m_search) {
    refusal = "  クリアボタンを記録した検索画面とは別の子ウィンドウです。同じ検索画面の" +
              std::string(StepName(m_next)) + "を指してください。\n";
  }
  if (!refusal.empty()) return refusal + Prompt();
  return Record(pick, toUtf8);
}

std::string Calibration::Record(const Pick& pick, const ToUtf8Function& toUtf8) {
  const LinkStep step = m_next;
  const WindowInfo& child = *pick.MdiChild;
  const Point offset = *pick.Offset;
  std::string lines;
  switch (step) {
    case LinkStep::MenuButton:
      m_main = pick.TopLevel->Handle;
      m_menu = child.Handle;
      m_result.MainClass = pick.TopLevel->ClassName;
      m_result.MainCaption = pick.TopLevel->Caption;
      m_result.MenuClass = child.ClassName;
      m_result.MenuCaption = child.Caption;
      m_result.MenuButtonPos = offset;
      lines = SettingsLine("MENU_CLASS", child.ClassName, toUtf8) + "\n" +
              SettingsLine("MENU_CAPTION", child.Caption, toUtf8) + "\n" + PositionLines("MENU_BUTTON_POS", offset);
      m_next = LinkStep::ClearButton;
      break;
    case LinkStep::ClearButton:
      m_search = child.Handle;
      m_result.FindClass = child.ClassName;
      m_result.FindCaption = child.Caption;
      m_result.ClearButtonPos = offset;
      lines = SettingsLine("FIND_CLASS", child.ClassName, toUtf8) + "\n" +
              SettingsLine("FIND_CAPTION", child.Caption, toUtf8) + "\n" + PositionLines("CLEAR_BUTTON_POS", offset);
      m_next = LinkStep::TelField;
      break;
    case LinkStep::TelField:
      m_result.TelPos = offset;
      lines = PositionLines("TEL_POS", offset);
      m_next = LinkStep::SearchButton;
      break;
    case LinkStep::SearchButton:
      m_result.FindButtonPos = offset;
      lines = PositionLines("FIND_BUTTON_POS", offset);
      m_next = LinkStep::MenuButton;
      break;
    case LinkStep::None:  // never the next press
      break;
  }
  std::string text = "  「" + NumberedStepName(step) + "」として記録しました。設定ファイルの行:\n" +
                     Indented(lines, "    ");
  if (step != LinkStep::SearchButton) return text + Prompt();
  text +=
      "\n■ [COMMON] セクションの全体 (記録した 4 つの位置から)\n"
      "  設定ファイルの [COMMON] の見出しから次のセクションの前までを、次の行で置き換えます。\n"
      "  古い行の下に貼り付けても使われません (同じキーが二度あると最初の行だけが使われます)。\n"
      "  [CHECK] と [LOG] のセクションはそのまま残します。\n\n" +
      CommonSection(m_result, toUtf8) + "\n";
  return text + "  もう一度記録するときは、「" + NumberedStepName(LinkStep::MenuButton) + "」から指します。\n";
}

std::string CommonSection(const LinkSettings& s, const ToUtf8Function& toUtf8) {
  std::string text = "[COMMON]\n";
  const auto line = [&](const char* key, const std::string& ansiValue) {
    text += SettingsLine(key, ansiValue, toUtf8) + "\n";
  };
  text += std::string("AUTO_LINK=") + (s.AutoLink ? "1" : "0") + "\n";
  text += "WAIT_SEC=" + Number(s.WaitSec) + "\n";
  line("MAIN_CAPTION", s.MainCaption);
  line("MAIN_CLASS", s.MainClass);
  line("MENU_CAPTION", s.MenuCaption);
  line("MENU_CLASS", s.MenuClass);
  text += PositionLines("MENU_BUTTON_POS", s.MenuButtonPos);
  line("FIND_CAPTION", s.FindCaption);
  line("FIND_CLASS", s.FindClass);
  text += PositionLines("TEL_POS", s.TelPos);
  text += PositionLines("CLEAR_BUTTON_POS", s.ClearButtonPos);
  text += PositionLines("FIND_BUTTON_POS", s.FindButtonPos);
  return text;
}

std::string PickIntroText() {
  return std::string("■ 位置の記録\n") + "  タヴリノの 4 つの部品を、TavrinoLink がクリックする順に 1 つずつ指して " +
         kPickKeyName +
         " キーを押します。クリックは要りません。\n"
         "    1 メインメニューのボタン (メインメニューの、検索画面を開くボタン)\n"
         "    2 クリアボタン、3 電話番号欄、4 検索ボタン (1 のあと、メインメニューのボタンを押して開いた検索画面の部品)\n"
         "  記録のたびに、その部品の設定行を表示します。4 つそろうと、設定ファイルの [COMMON] セクションの全体を表示します。\n"
         "  " +
         kFinishKeyName + " キーで終わります。このプログラムが動いている間、" + kPickKeyName + " と " + kFinishKeyName +
         " はタヴリノにもほかのプログラムにも届きません。\n";
}

std::string PickEndText(int picks, const Calibration& calibration) {
  std::string text = "位置の記録を終わります (" + std::to_string(picks) + " 件)。\n";
  if (calibration.InProgress()) {
    text += "4 つの位置がそろわなかったため、[COMMON] セクションの全体は表示していません。\n";
  }
  return text;
}

}  // namespace tavrino
