/*
 * Turns a finished Inspection into the Japanese text an administrator reads; it inspects nothing
 * and prints nothing itself. FormatReport passes one Writer through the sections in a fixed order,
 * and each section appends its lines. Sections with nothing to say return without a heading, so a
 * lookup that failed early gives a shorter report. FormatHeader and WindowText are also usable on
 * their own, outside a full report.
 */
#include "inspector/report.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>

#include "driver/link_checks.h"
#include "inspector/exit_codes.h"
#include "inspector/report_points.h"
#include "inspector/report_writer.h"
#include "inspector/settings_lines.h"

namespace tavrino {
namespace {

using report::Handle;
using report::PointText;
using report::Printf;
using report::RectText;
using report::Writer;

// Quotes the message the link itself would show for this failure, so the administrator can match
// the report with what appeared on the screen.
void FailureLines(Writer& out, LinkFailure failure) {
  out.Line(std::string("      TavrinoLink のメッセージ: 「") + MessageOf(failure) + "」");
}

// Lists windows whose names resemble the wanted one. `where` is the Japanese noun for the kind of
// window; it is placed in the middle of both sentences, so it must read well in each.
void CandidateLines(Writer& out, const std::vector<WindowInfo>& candidates, const char* where) {
  if (candidates.empty()) {
    out.Line(std::string("      名前の近い") + where + "はありません。");
    return;
  }
  out.Line(std::string("      名前の近い") + where + " (設定の書き間違いではありませんか):");
  for (const auto& candidate : candidates) out.Line("        " + out.Window(candidate));
}

// For a settings file written before anyone knew Tavrino's names: every
// window the administrator can see, with the program it belongs to.
void TopLevelLines(Writer& out, const Inspection& in) {
  out.Line("      表示されているトップレベルウィンドウ (タヴリノのメインウィンドウを選び、クラスを MAIN_CLASS、");
  out.Line("      キャプションを MAIN_CAPTION に写します。手前のウィンドウから順に):");
  if (in.TopLevel.empty()) out.Line("        (ありません)");
  for (const auto& entry : in.TopLevel) {
    out.Line("        " + out.Window(entry.Window) + "  プロセス " + out.Quoted(entry.ProcessName));
  }
  // TopLevelCount counts the windows found, TopLevel holds those kept for the report. With 45
  // found and 40 kept, the line says 5 were left out. The comparison also guards the unsigned
  // subtraction from wrapping.
  if (in.TopLevelCount > in.TopLevel.size()) {
    out.Line("        ほか " + std::to_string(in.TopLevelCount - in.TopLevel.size()) + " 個は省きました。");
  }
}

// Shows the values in effect, defaults included, in the names of the settings file. Texts are
// quoted so that stray blanks at either end can be seen.
void SettingsSection(Writer& out, const LinkSettings& s, const NumberSettings& number) {
  out.Line("■ 設定値");
  out.Line("  MAIN_CLASS=" + out.Quoted(s.MainClass) + "  MAIN_CAPTION=" + out.Quoted(s.MainCaption));
  out.Line("  MENU_CLASS=" + out.Quoted(s.MenuClass) + "  MENU_CAPTION=" + out.Quoted(s.MenuCaption));
  out.Line("  FIND_CLASS=" + out.Quoted(s.FindClass) + "  FIND_CAPTION=" + out.Quoted(s.FindCaption));
  out.Line("  MENU_BUTTON_POS=" + PointText(s.MenuButtonPos) + "  CLEAR_BUTTON_POS=" + PointText(s.ClearButtonPos) +
           "  TEL_POS=" + PointText(s.TelPos) + "  FIND_BUTTON_POS=" + PointText(s.FindButtonPos));
  out.Line(Printf("  AUTO_LINK=%d  WAIT_SEC=%d  STOP_STEP=%d  VERIFY=%d", s.AutoLink ? 1 : 0, s.WaitSec, s.StopStep,
                  static_cast<int>(s.Verify)));
  const ControlSettings& c = s.Controls;
  // Equal to a default-constructed ControlSettings means that nothing in the section is set, and
  // one line replaces the list of empty values.
  if (c == ControlSettings{}) {
    out.Line("  [CONTROLS] なし  (クリック位置の下の部品は確かめません)");
  } else {
    out.Line("  [CONTROLS] MENU_BUTTON_CLASS=" + out.Quoted(c.MenuButtonClass) + "  MENU_BUTTON_TEXT=" +
             out.Quoted(c.MenuButtonText) + "  CLEAR_BUTTON_CLASS=" + out.Quoted(c.ClearButtonClass) +
             "  CLEAR_BUTTON_TEXT=" + out.Quoted(c.ClearButtonText));
    out.Line("             TEL_CLASS=" + out.Quoted(c.TelClass) + "  FIND_BUTTON_CLASS=" +
             out.Quoted(c.FindButtonClass) + "  FIND_BUTTON_TEXT=" + out.Quoted(c.FindButtonText));
  }
  // The closing remark that numbers are typed as received appears only when all three values are
  // empty; a single one that is set suppresses it.
  out.Line("  [NUMBER] REMOVE=" + out.Quoted(number.Remove) + "  PREFIX_FROM=" + out.Quoted(number.PrefixFrom) +
           "  PREFIX_TO=" + out.Quoted(number.PrefixTo) +
           (number.Remove.empty() && number.PrefixFrom.empty() && number.PrefixTo.empty()
                ? "  (電話番号は受け取ったとおりに入力します)"
                : ""));
  out.Line();
}

// The [TARGET] line that names the main window's program, so that another
// program's window with the same class and caption is never taken for it.
void ProcessLine(Writer& out, const LinkSettings& s, const std::string& processName) {
  // An empty name means it could not be read. Without it there is no PROCESS line to suggest, so
  // the rest is skipped.
  if (processName.empty()) {
    out.Line("        プログラムのファイル名を読み取れません。");
    return;
  }
  out.Line("        プログラム " + out.Quoted(processName) +
           "  [TARGET] の行: " + SettingsLine("PROCESS", processName, out.ToUtf8()));
  if (s.Process.empty()) {
    out.Line("        PROCESS が空のため、同じクラスとキャプションのほかのプログラムのウィンドウにも連携します。");
  }
}

// Reports the five lookups in the order the link makes them. A failure in the first four ends the
// section, because the later results depend on the earlier ones: without a main window there is no
// MDI area to search. Main also gets the list of top-level windows, from which the right class and
// caption can be copied.
void LookupSection(Writer& out, const LinkSettings& s, const Inspection& in) {
  out.Line("■ ウィンドウの検出 (TavrinoLink と同じ順)");

  out.Line("  [1] メインウィンドウ: クラス " + out.Quoted(s.MainClass) + "、キャプション " + out.Quoted(s.MainCaption) +
           " のトップレベルウィンドウ");
  if (!in.Main) {
    out.Line("    NG  見つかりません。");
    FailureLines(out, LinkFailure::TavrinoNotRunning);
    CandidateLines(out, in.MainCandidates, "トップレベルウィンドウ");
    TopLevelLines(out, in);
    return;
  }
  out.Line("    OK  " + out.WindowWithRect(*in.Main));
  ProcessLine(out, s, in.MainProcessName);

  out.Line("  [2] MDI 領域: メインウィンドウの子でクラス \"MDIClient\" のウィンドウ");
  if (!in.MdiClient) {
    out.Line("    NG  見つかりません。");
    FailureLines(out, LinkFailure::NoMdiClient);
    return;
  }
  out.Line("    OK  " + out.WindowWithRect(*in.MdiClient));

  out.Line("  [3] メインメニューの数: MDI 領域の中 (孫以下も含む) でクラスが " + out.Quoted(s.MenuClass) +
           " と一致するウィンドウ (大文字と小文字を区別)");
  // Judged by the recorded failure, not by counting again here. An empty Failure compares unequal,
  // and so does a later failure such as MainMenuMissing, so both leave this step OK.
  const bool countOk = in.Failure != LinkFailure::UnknownMenuState;
  out.Line(Printf("    %s  %d 個", countOk ? "OK" : "NG", in.MenuCount));
  for (const auto& counted : in.MenuWindows) {
    // The count takes in windows at any depth, while steps 4 and 5 look at direct children only. A
    // window at depth 2 is therefore counted but cannot be found there, and the remark explains
    // the apparent contradiction.
    out.Line(Printf("      深さ %d  ", counted.Depth) + out.Window(counted.Window) +
             (counted.Depth > 1 ? "  ※ MDI 領域の直接の子ではないので [4] [5] では見つかりません" : ""));
  }
  if (!countOk) {
    out.Line("      1 個 (メインメニュー) か 2 個 (検索画面も開いている) のときだけ連携します。");
    FailureLines(out, LinkFailure::UnknownMenuState);
    return;
  }

  out.Line("  [4] メインメニュー: MDI 領域の直接の子でクラス " + out.Quoted(s.MenuClass) + "、キャプション " +
           out.Quoted(s.MenuCaption) + " のウィンドウ");
  // Test this before Menu: when the lookup was skipped Menu says nothing, and testing it first
  // would report a missing menu where none was needed.
  if (!in.MenuLookedUp) {
    out.Line("    --  数が 2 個なので、TavrinoLink はメニューを使わずに検索画面から始めます。");
  } else if (!in.Menu) {
    out.Line("    NG  見つかりません。");
    FailureLines(out, LinkFailure::MainMenuMissing);
    CandidateLines(out, in.MenuCandidates, "子ウィンドウ");
    return;
  } else {
    out.Line("    OK  " + out.WindowWithRect(*in.Menu));
  }

  out.Line("  [5] 検索画面: MDI 領域の直接の子でクラス " + out.Quoted(s.FindClass) + "、キャプション " +
           out.Quoted(s.FindCaption) + " のウィンドウ");
  if (in.Search) {
    out.Line("    OK  " + out.WindowWithRect(*in.Search));
  } else if (in.SearchDeferred) {
    // Not a failure: the link opens the search screen itself by pressing the menu button. The
    // likely message is quoted only as what would follow if the screen is still missing then, and
    // near names are listed now so that a misspelt caption shows up early.
    out.Line(
        "    --  検索画面はまだ開いていません。TavrinoLink はメインメニューのボタン (1) を押してから検索画面を探し、");
    out.Line(std::string("        そのとき見つからなければ「") + MessageOf(LinkFailure::SearchScreenMissing) +
             "」と表示します。");
    out.Line("        検索画面を開いてからもう一度実行すると、2〜4 のクリック位置も確かめられます。");
    CandidateLines(out, in.SearchCandidates, "子ウィンドウ");
  } else {
    out.Line("    NG  見つかりません。");
    FailureLines(out, LinkFailure::SearchScreenMissing);
    CandidateLines(out, in.SearchCandidates, "子ウィンドウ");
  }
}

// Needs the MDI area; without one the section is left out, heading included.
void TreeSection(Writer& out, const Inspection& in) {
  if (!in.MdiClient) return;
  out.Line();
  out.Line("■ MDI 領域の中のウィンドウ (位置は親ウィンドウの外枠の左上から。クリック位置の設定と同じ基準です)");
  out.Line("  MDI 領域の子ウィンドウはクラスとキャプションを、その中の部品はクラスと文字数を示します");
  out.Line("  (ボタンは表示名も)。部品の中身は発信者の情報のことがあるので表示しません。");
  if (in.Tree.empty()) out.Line("  (子ウィンドウはありません)");
  for (const auto& entry : in.Tree) {
    // Two blanks for each level: a direct child at depth 1 is indented by 2, a control at depth 3
    // by 6. Hidden windows stay in the list, with a mark.
    out.Line(std::string(static_cast<std::size_t>(entry.Depth) * 2, ' ') + out.Window(entry.Window) + "  " +
             RectText(entry.RelativeRect) + (entry.Visible ? "" : "  [非表示]"));
  }
}

// Lists conditions outside the settings that can stop or disturb a click. The section is left out
// when no checks were made.
void PreflightSection(Writer& out, const Inspection& in) {
  if (!in.Checks) return;
  const Preflight& c = *in.Checks;
  out.Line();
  out.Line("■ 事前確認");
  bool any = false;
  // Every message goes through this lambda, so `any` records whether something was said.
  // Informational lines count too: a minimized main window alone is enough to suppress the closing
  // line about no problems.
  auto line = [&](const std::string& text) {
    out.Line("  " + text);
    any = true;
  };
  if (IntegrityDropsInput(c.Target, c.Own)) {
    line(
        "警告  タヴリノは管理者として実行されています (整合性レベルがこのプログラムより高い)。"
        "TavrinoLink のクリックと入力はタヴリノに届きません。");
  } else if (!c.Target) {
    // An unknown integrity level is reported as unknown, not as fine, and only when the check
    // above has not already given its warning.
    line("警告  タヴリノのプロセスを開けないため、管理者として実行されているかどうか確かめられません。");
  }
  if (DesktopDropsInput(c.InputDesktopIsOurs)) {
    line(
        "警告  入力デスクトップを使えません (画面のロック中、または切断されたリモートセッション)。クリックはどこにも届きません。");
  }
  if (!c.TargetResponding) line("警告  タヴリノが応答していません。");
  for (const auto& p : in.Points) {
    // Only a top-most cover is warned of here; a point covered by an ordinary window gives no line
    // in this section.
    if (p.CoveredBy && p.CoverIsTopMost) {
      line(std::string("警告  最前面のウィンドウ ") + out.Window(*p.CoveredBy) + " がクリック位置 " +
           NumberedStepName(p.Step) + " を覆っています。");
    }
  }
  if (c.MainHidden) line("情報  メインウィンドウは表示されていません。TavrinoLink は表示されるまで約 5 秒待ちます。");
  if (c.MainMinimized) {
    line(
        "情報  メインウィンドウが最小化されています。TavrinoLink は最大化してから続けます。"
        "クリック位置は最大化した状態でもう一度確かめてください。");
  }
  if (c.ButtonsSwapped)
    line("情報  マウスの左右のボタンが入れ替えられています。TavrinoLink は補正して左クリックを送ります。");
  if (!any) out.Line("  問題は見つかりませんでした。");
}

// What keeps this PC from linking, with what to do.
void ReadinessSection(Writer& out, const LinkSettings& settings, const Inspection& in) {
  // One PC can have several reasons, and each prints its own remedy in the order NotReadyReasons
  // gives them. A new NotReadyReason needs a case below, or the heading may stand with nothing
  // under it.
  const auto reasons = NotReadyReasons(in);
  if (reasons.empty()) return;
  out.Line();
  out.Line("■ 連携の準備");
  for (const NotReadyReason reason : reasons) {
    switch (reason) {
      case NotReadyReason::Utf8Settings:
        out.Line("  NG  設定ファイルが UTF-8 で保存されているようです。TavrinoLink は設定ファイルを Shift-JIS");
        out.Line("      (システムのコード ページ) で読むため、日本語のキャプションが文字化けして一致せず、");
        out.Line(std::string("      タヴリノが起動していても「") + MessageOf(LinkFailure::TavrinoNotRunning) +
                 "」と表示します。");
        out.Line("      メモ帳で開き、文字コード「ANSI」(Shift-JIS) を選んで保存し直してください。");
        break;
      case NotReadyReason::StopStep:
        // The cast relies on STOP_STEP using the same numbering as LinkStep; the line gives both
        // the number and the name of the step at which the pointer stops.
        out.Line(Printf("  NG  [CHECK] STOP_STEP=%d のため、すべての連携が「", in.StopStep) +
                 NumberedStepName(static_cast<LinkStep>(in.StopStep)) +
                 "」でポインターを止め、クリックせずに終わります (メッセージは出ません)。");
        out.Line("      位置を確かめ終えたら STOP_STEP=0 にしてください。");
        break;
      case NotReadyReason::ProcessDiffers:
        out.Line("  NG  クラスとキャプションの一致するウィンドウはプログラム " +
                 out.Quoted(in.OtherProgram.value_or("")) +
                 " のもので、[TARGET] PROCESS=" + out.Quoted(settings.Process) + " と違います。");
        out.Line(
            "      TavrinoLink はそのウィンドウに連携しません。タヴリノのプログラムのファイル名を PROCESS に書いてください。");
        break;
      case NotReadyReason::FieldUnreadable:
        out.Line(
            "  NG  [CHECK] VERIFY=2 ですが、TEL_POS の位置に読み取れる電話番号欄 (文字を入力する欄) がありません (上の「確認」)。");
        out.Line(
            "      TavrinoLink は毎回、検索ボタンをクリックせずに中止します。TEL_POS を電話番号欄に合わせるか、VERIFY=1 にします。");
        break;
      case NotReadyReason::ControlDiffers:
        out.Line("  NG  クリック位置の下の部品が [CONTROLS] と違います (上の「部品  NG」)。TavrinoLink はその位置で");
        out.Line("      クリックせずに中止します。画面の配置が変わったときは --pick で 4 つの位置を記録し直し、");
        out.Line("      [COMMON] と [CONTROLS] のセクションを丸ごと置き換えてください。");
        break;
    }
  }
}

// The verdict comes from ExitCodeOf, and the same code is printed at the end of the line, so the
// text and the number cannot disagree.
void ResultSection(Writer& out, const Inspection& in) {
  out.Line();
  const int code = ExitCodeOf(in);
  const std::string ending = "(終了コード " + std::to_string(code) + ")";
  switch (code) {
    case kExitOk:
      out.Line("■ 結果: OK  すべてのウィンドウの検出が成功し、すべてのクリック位置が正しいウィンドウに当たります。" +
               ending);
      break;
    case kExitLinkFails:
      // Failure is dereferenced without a test, so ExitCodeOf may return kExitLinkFails only when
      // a failure is recorded.
      out.Line(std::string("■ 結果: NG  TavrinoLink は「") + MessageOf(*in.Failure) + "」と表示して止まります。" +
               ending);
      break;
    case kExitPointMissed:
      out.Line("■ 結果: NG  正しいウィンドウに当たらないクリック位置があります。" + ending);
      break;
    case kExitNotReady:
      out.Line("■ 結果: 準備未完了  この PC では連携できません (■ 連携の準備)。" + ending);
      break;
    default:
      // Any code without a case of its own ends here and is described as a search screen that is
      // not open yet. Give a new exit code its own case.
      out.Line("■ 結果: 未確認  検索画面が開いていないため、2〜4 のクリック位置を確かめられませんでした。" + ending);
      break;
  }
}

}  // namespace

// One window as text: handle, class, then either its caption or, when TextHidden is set, only the
// length of its text. A hidden text of 11 characters appears as "テキスト 11 文字", so a caller's number
// does not get into the report. Class and caption pass through toUtf8 because they are held in the
// system's 8-bit code page.
std::string WindowText(const WindowInfo& info, const ToUtf8Function& toUtf8) {
  if (info.Handle == kNoWindow) return "(ウィンドウなし)";
  const std::string window = Handle(info.Handle) + "  クラス \"" + toUtf8(info.ClassName) + "\"";
  if (info.TextHidden) return window + Printf("  テキスト %" PRIu32 " 文字", info.TextLength);
  return window + "  キャプション \"" + toUtf8(info.Caption) + "\"";
}

// The part that stands above the report: the inspector's version, the state of TavrinoLink.exe and
// the settings file in use. The path is UTF-8 already and is not converted again. A missing
// settings file is stated outright, as the values shown would otherwise look like deliberate ones.
std::string FormatHeader(const ReportHeader& header) {
  std::string text = "TavrinoLinkCheck " + header.Version + "  タヴリノ連携の点検ツール\n";
  switch (header.LinkExe) {
    case LinkExeState::Found:
      text += "TavrinoLink.exe " + header.LinkExeVersion;
      // Two versions on one floor of PCs: the inspector checks what its own
      // version of the link would do.
      if (header.LinkExeVersion != header.Version)
        text += "  ※ 点検ツールとバージョンが違います。同じバージョンをそろえてください。";
      text += "\n";
      break;
    case LinkExeState::Missing:
      text += "TavrinoLink.exe が見つかりません (点検ツールと同じフォルダーに置きます)。\n";
      break;
    case LinkExeState::NoVersion:
      text += "TavrinoLink.exe のバージョンを読み取れません。\n";
      break;
  }
  text += "設定ファイル: " + header.SettingsPathUtf8 + "\n";
  if (!header.SettingsFileFound) text += "  設定ファイルが見つかりません。すべての値が既定値です。\n";
  return text;
}

// Keep the order of the sections: the readiness texts point to marks "above" that belong to the
// click points, and the result refers back to the readiness heading. The number settings travel in
// the header, not in LinkSettings.
std::string FormatReport(const ReportHeader& header, const LinkSettings& settings, const Inspection& inspection,
                         const ToUtf8Function& toUtf8) {
  Writer out(toUtf8);
  out.Lines(FormatHeader(header));
  out.Line();
  SettingsSection(out, settings, header.Number);
  LookupSection(out, settings, inspection);
  TreeSection(out, inspection);
  report::PointSection(out, settings, inspection);
  PreflightSection(out, inspection);
  ReadinessSection(out, settings, inspection);
  ResultSection(out, inspection);
  return out.Text();
}

}  // namespace tavrino
