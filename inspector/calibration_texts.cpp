/*
 * Turns each pick into the Japanese text shown to the user, and the settings lines to paste.
 * TakePick is the centre: it passes the pick to the Calibration, which alone holds the state, then
 * builds either a refusal with the same prompt again or the recorded lines with the next prompt.
 * The fourth point adds both whole sections. The functions return strings and print nothing
 * themselves.
 */
#include "inspector/calibration_texts.h"

#include "inspector/settings_lines.h"

namespace tavrino {
namespace {

// Each line of `lines` must end in "\n", the last one too, because the next start is taken from
// the newline found. "A\nB\n" with two blanks gives "  A\n  B\n"; empty text stays empty.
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

// `next` is the point that was asked for and is still open, since a refusal does not move the
// calibration on.
std::string RefusalText(PickRefusal refusal, LinkStep next) {
  switch (refusal) {
    case PickRefusal::None:
      return "";
    case PickRefusal::NoOffset:
      return "  この記録は「" + NumberedStepName(next) + "」には使えません。\n";
    case PickRefusal::SearchScreenFirst:
      return "  設定で見つかる検索画面です。まずメインメニューの、検索画面を開くボタンを指してください。\n";
    case PickRefusal::OtherProgram:
      return "  記録したメインメニューとは別のプログラムのウィンドウです。同じタヴリノの検索画面を指してください。\n";
    case PickRefusal::OnTheMenu:
      return "  記録したメインメニューの上です。メインメニューのボタンで検索画面を開き、検索画面の" +
             std::string(StepName(next)) + "を指してください。\n";
    case PickRefusal::OtherSearchScreen:
      return "  クリアボタンを記録した検索画面とは別の子ウィンドウです。同じ検索画面の" + std::string(StepName(next)) +
             "を指してください。\n";
  }
  return "";
}

// The settings lines the point `step` was recorded in.
std::string RecordedLines(LinkStep step, const LinkSettings& s, const ToUtf8Function& toUtf8) {
  // The main window's class and caption are recorded with the menu button too, but are not among
  // these lines. Indented relies on PositionLines ending its own last line.
  switch (step) {
    case LinkStep::MenuButton:
      return SettingsLine("MENU_CLASS", s.MenuClass, toUtf8) + "\n" +
             SettingsLine("MENU_CAPTION", s.MenuCaption, toUtf8) + "\n" +
             PositionLines("MENU_BUTTON_POS", s.MenuButtonPos);
    case LinkStep::ClearButton:
      return SettingsLine("FIND_CLASS", s.FindClass, toUtf8) + "\n" +
             SettingsLine("FIND_CAPTION", s.FindCaption, toUtf8) + "\n" +
             PositionLines("CLEAR_BUTTON_POS", s.ClearButtonPos);
    case LinkStep::TelField:
      return PositionLines("TEL_POS", s.TelPos);
    case LinkStep::SearchButton:
      return PositionLines("FIND_BUTTON_POS", s.FindButtonPos);
    case LinkStep::None:
      break;
  }
  return "";
}

}  // namespace

std::string PromptText(LinkStep next) {
  const bool onSearchScreen = next != LinkStep::MenuButton;
  return "  次は「" + NumberedStepName(next) + "」" +
         (onSearchScreen ? "(検索画面)" : "(メインメニューの、検索画面を開くボタン)") + " を指して " + kPickKeyName +
         " キーを押します。\n";
}

std::string TakePick(Calibration& calibration, const Pick& pick, const ToUtf8Function& toUtf8) {
  // Read before Take, which moves Next() on when it accepts: after the menu button is taken,
  // `step` still names it while Next() is already the clear button.
  const LinkStep step = calibration.Next();
  const PickRefusal refusal = calibration.Take(pick);
  if (refusal != PickRefusal::None) return RefusalText(refusal, step) + PromptText(step);
  std::string text = "  「" + NumberedStepName(step) + "」として記録しました。設定ファイルの行:\n" +
                     Indented(RecordedLines(step, calibration.Result(), toUtf8), "    ") +
                     "  [CONTROLS] の行 (位置の下の部品):\n" +
                     Indented(ControlLines(step, calibration.Result().Controls, toUtf8), "    ");
  // Without a control window the calibration stored the MDI child's class and an empty text.
  if (!pick.Control) {
    text +=
        "  この部品はウィンドウを持たないため、画面そのもののクラスを記録しました。同じ画面のほかの部品とは見分けられません。\n";
  }
  // Tests `step`, as Next() is back at the menu button after the fourth point. The result still
  // holds all four points here; a further pick starts overwriting them.
  if (step != LinkStep::SearchButton) return text + PromptText(calibration.Next());
  text +=
      "\n■ [COMMON] セクションの全体 (記録した 4 つの位置から)\n"
      "  設定ファイルの [COMMON] の見出しから次のセクションの前までを、次の行で置き換えます。\n"
      "  古い行の下に貼り付けても使われません (同じキーが二度あると最初の行だけが使われます)。\n"
      "  [CHECK] と [LOG] のセクションはそのまま残します。\n\n" +
      CommonSection(calibration.Result(), toUtf8) + "\n" +
      "■ [CONTROLS] セクションの全体 (記録した 4 つの位置の下の部品から)\n"
      "  設定ファイルの [CONTROLS] の見出しから次のセクションの前までを、次の行で置き換えます (なければ加えます)。\n"
      "  TavrinoLink はクリックの前に、位置の下の部品がこのとおりかを確かめます。\n\n" +
      ControlsSection(calibration.Result().Controls, toUtf8) + "\n";
  return text + "  もう一度記録するときは、「" + NumberedStepName(LinkStep::MenuButton) + "」から指します。\n";
}

// The text's own "1" and "4" must agree with the step numbering and count. The leading std::string
// makes each + a string concatenation.
std::string PickIntroText() {
  return std::string("■ 位置の記録\n") + "  タヴリノの 4 つの部品を、TavrinoLink がクリックする順に 1 つずつ指して " +
         kPickKeyName + " キーを押します。クリックは要りません。\n" + "    " + NumberedStepName(LinkStep::MenuButton) +
         " (メインメニューの、検索画面を開くボタン)\n" + "    " + NumberedStepName(LinkStep::ClearButton) + "、" +
         NumberedStepName(LinkStep::TelField) + "、" + NumberedStepName(LinkStep::SearchButton) +
         " (1 のあと、メインメニューのボタンを押して開いた検索画面の部品)\n"
         "  記録のたびに、その部品の設定行を表示します。4 つそろうと、設定ファイルの [COMMON] と [CONTROLS] のセクションの全体を表示します。\n"
         "  " +
         kFinishKeyName + " キーで終わります。このプログラムが動いている間、" + kPickKeyName + " と " + kFinishKeyName +
         " はタヴリノにもほかのプログラムにも届きません。\n";
}

std::string PickEndText(int picks, const Calibration& calibration) {
  std::string text = "位置の記録を終わります (" + std::to_string(picks) + " 件)。\n";
  // False before the first point as well as after a fourth, so ending without a recorded point
  // adds no note.
  if (calibration.InProgress()) {
    text += "4 つの位置がそろわなかったため、[COMMON] セクションの全体は表示していません。\n";
  }
  return text;
}

}  // namespace tavrino
