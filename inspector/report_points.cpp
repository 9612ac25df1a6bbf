/*
 * Writes the click-point part of the report: a block for each point in the order of in.Points,
 * then a note for each pair of points that lands on the same control. PointSection drives it and
 * passes its Writer along, so the order of the calls is the order of the text. In each block the
 * position and the verdict come first, then ControlLine, then FieldCheckLine for the telephone
 * field alone. Verdicts and matches are taken as the Inspection holds them and only put into
 * words.
 */
#include "inspector/report_points.h"

#include <string>

#include "driver/link_checks.h"
#include "driver/link_step.h"

namespace tavrino::report {
namespace {

// Whether the link can read the telephone field back before the search press.
void FieldCheckLine(Writer& out, const LinkSettings& s, const ClickPointCheck& p) {
  // Tested first, so with checking off the class of the field plays no part in the text.
  if (s.Verify == VerifyMode::Off) {
    out.Line("    確認  VERIFY=0 のため、検索ボタンの前に電話番号欄の内容を確かめません。");
  } else if (FieldReadable(p)) {
    out.Line("    確認  文字を入力する欄 (クラス " + out.Quoted(p.InTarget.ClassName) +
             ") なので、検索ボタンの前に電話番号欄の内容を確かめます。");
  } else {
    // Without a window there is no class name to quote. Both wordings end so that the "ため" added
    // below can follow them.
    const std::string what = p.InTarget.Handle == kNoWindow
                                 ? std::string("部品がない")
                                 : "クラス " + out.Quoted(p.InTarget.ClassName) + " は文字を入力する欄ではない";
    // One finding, two outcomes: Required means a stop before the search click, the remaining mode
    // a search without the check.
    out.Line("    確認  " + what +
             (s.Verify == VerifyMode::Required
                  ? "ため、VERIFY=2 では TavrinoLink は検索ボタンをクリックせずに中止します。"
                  : "ため、電話番号欄の内容を確かめずに検索します (診断ログに not verified)。"));
  }
}

// What [CONTROLS] expects, as the report names it.
std::string ExpectedText(Writer& out, const ExpectedControl& e) {
  std::string text;
  if (!e.ClassName.empty()) text += "クラス " + out.Quoted(e.ClassName);
  // The separator goes in only after a class: class Button with text OK gives both parts joined by
  // "、", text alone starts without it. With both empty the result is empty.
  if (!e.Text.empty()) text += (text.empty() ? "" : "、") + std::string("表示名 ") + out.Quoted(e.Text);
  return text;
}

// The control under the point against [CONTROLS].
void ControlLine(Writer& out, const ClickPointCheck& p) {
  // True when the control found is a window other than the screen the point belongs to.
  const bool ownWindow = p.ControlFound.Handle != p.Expected.Handle;
  switch (p.Control.Match) {
    case ControlMatch::NotChecked:
      out.Line("    部品  [CONTROLS] にこの位置の行がないため、位置の下の部品は確かめません。");
      // Returns instead of breaking, so the remark about controls without a window is left out
      // where nothing was compared.
      return;
    case ControlMatch::Matches:
      out.Line("    部品  OK  [CONTROLS] のとおりです (" + ExpectedText(out, p.ControlExpected) + ")。");
      break;
    case ControlMatch::ClassDiffers:
    case ControlMatch::TextDiffers:
      // A mismatch can also mean that no window was found, and then there is no class or caption
      // to print.
      out.Line("    部品  NG  [CONTROLS] では " + ExpectedText(out, p.ControlExpected) + " ですが、位置の下は " +
               (p.Control.Found == kNoWindow ? std::string("タヴリノのウィンドウの外") : out.Window(p.ControlFound)) +
               " です。");
      out.Line(std::string("          TavrinoLink は") + StepName(p.Step) +
               "をクリックせずに中止します。タヴリノの画面の配置が変わったときは、--pick で記録し直します。");
      break;
  }
  // A button drawn without a window of its own: only the screen it is on can
  // be named, so another control drawn there would not be told apart.
  if (!ownWindow && p.Control.Found != kNoWindow) {
    out.Line(
        "          この位置の部品はウィンドウを持たないため、確かめられるのは画面そのもののクラスと表示名だけです。");
  }
}

}  // namespace

void PointSection(Writer& out, const LinkSettings& s, const Inspection& in) {
  if (in.Points.empty()) return;
  out.Line();
  out.Line("■ クリック位置 (画面座標 = ウィンドウの外枠の左上 + 設定のオフセット)");
  for (const auto& p : in.Points) {
    // The menu button is measured from the main menu, the other steps from the search screen.
    const char* base = p.Step == LinkStep::MenuButton ? "メインメニュー" : "検索画面";
    // Reads as a sum, for example (120, 80) = (100, 50) + (20, 30), but nothing is added here: the
    // three values are printed as the check stored them.
    out.Line(std::string("  ") + NumberedStepName(p.Step) + ": 画面 " + PointText(p.Screen) + " = " + base + "の左上 " +
             PointText({p.Base.Left, p.Base.Top}) + " + オフセット " + PointText(p.Offset));
    switch (p.Verdict) {
      case PointVerdict::Hit:
        // Equal handles mean that no child window lies under the point, so the screen itself takes
        // the click.
        if (p.InTarget.Handle == p.Expected.Handle) {
          out.Line(std::string("    OK  ") + base + "そのものに当たります。");
        } else {
          out.Line(std::string("    OK  ") + base + "の子 " + out.Window(p.InTarget) + " に当たります。");
        }
        break;
      case PointVerdict::Elsewhere:
        if (p.InTarget.Handle == kNoWindow) {
          out.Line("    NG  タヴリノのウィンドウの外です。");
        } else {
          out.Line(std::string("    NG  ") + base + "の外の " + out.Window(p.InTarget) + " に当たります。");
        }
        break;
      case PointVerdict::OffScreen:
        out.Line("    NG  どの画面の上にもありません。");
        break;
    }
    ControlLine(out, p);
    if (p.Step == LinkStep::TelField) FieldCheckLine(out, s, p);
    // CoveredBy is optional and must be tested before it is dereferenced below. A topmost cover
    // gets no line here.
    if (p.CoveredBy && !p.CoverIsTopMost) {
      out.Line("    情報  今は別のウィンドウ " + out.Window(*p.CoveredBy) +
               " が手前にあります。TavrinoLink はタヴリノを最前面にしてからクリックします。");
    }
  }
  // The clear button, the telephone field and the search button are three
  // controls: two offsets on one control is almost always a copied line.
  for (std::size_t i = 0; i < in.Points.size(); ++i) {
    // Starting at i + 1 compares each pair once and no point with itself. Three points on one
    // control still give three notes.
    for (std::size_t j = i + 1; j < in.Points.size(); ++j) {
      const auto& a = in.Points[i];
      const auto& b = in.Points[j];
      // Hits on the screen itself are left out: buttons drawn without windows share that handle
      // although their positions differ.
      if (a.Verdict == PointVerdict::Hit && b.Verdict == PointVerdict::Hit && a.InTarget.Handle == b.InTarget.Handle &&
          a.InTarget.Handle != a.Expected.Handle) {
        out.Line(std::string("  注意  ") + NumberedStepName(a.Step) + " と " + NumberedStepName(b.Step) +
                 " が同じ部品 " + out.Window(a.InTarget) + " に当たります。");
      }
    }
  }
}

}  // namespace tavrino::report
