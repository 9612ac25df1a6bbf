// The inspector's check says when a PC will not link although Tavrino is
// found: every link halted by STOP_STEP, a settings file saved as UTF-8, a
// control under a point that is not the calibrated one.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "inspector/exit_codes.h"
#include "inspector/inspection.h"
#include "tests/support/tavrino_scene.h"

namespace tavrino {
namespace {

// [CONTROLS] values that fit the windows BuildTavrino makes: class and caption of the search
// screen button and of the clear button, the class alone for the telephone field, then class and
// caption of the search button. They are filled in by position, so reordering the members of
// Controls would shift these texts without a compile error.
void Calibrated(TavrinoScene& s) {
  s.settings.Controls = {"TButton", "Search screen", "TButton", "Clear", "TEdit", "TButton", "Search"};
}

// One PC and what the check has to say of it. arrange changes a scene that is already built, while
// utf8 is set on the finished inspection. The reasons are compared as a whole list, so an extra
// one fails the case too.
struct ReadyCase {
  const char* name;
  std::function<void(TavrinoScene&)> arrange;
  bool utf8;
  int code;
  std::vector<NotReadyReason> reasons;
  const char* reportHas;
};

// Neighbouring cases mark the limits: step 3 halts the links and step 7 does not; a missing text
// box under TEL_POS counts with VERIFY=2 and only adds a remark with VERIFY=1; PROCESS fits by
// file name, whatever its folder and letter case, as C:\Tavrino\TAVRINO.EXE does for Tavrino.exe.
TEST(ExitCodeOf, NotReadyHasItsOwnCode) {
  const std::vector<ReadyCase> cases = {
      {"ready without [CONTROLS]", [](TavrinoScene&) {}, false, kExitOk, {}, "■ 結果: OK"},
      {"ready, calibrated", Calibrated, false, kExitOk, {}, "部品  OK  [CONTROLS] のとおりです"},
      {"STOP_STEP=3",
       [](TavrinoScene& s) { s.settings.StopStep = 3; },
       false,
       kExitNotReady,
       {NotReadyReason::StopStep},
       "STOP_STEP=3 のため、すべての連携が「3 電話番号欄」"},
      {"STOP_STEP=7 halts nothing", [](TavrinoScene& s) { s.settings.StopStep = 7; }, false, kExitOk, {}, "■ 結果: OK"},
      {"a settings file saved as UTF-8",
       [](TavrinoScene&) {},
       true,
       kExitNotReady,
       {NotReadyReason::Utf8Settings},
       "「ANSI」(Shift-JIS) を選んで保存し直してください"},
      {"UTF-8 explains a main window not found",
       [](TavrinoScene& s) { s.settings.MainCaption = "\xE3\x82\xBF"; },
       true,
       kExitNotReady,
       {NotReadyReason::Utf8Settings},
       "■ 結果: 準備未完了"},
      {"a delete button where the search button was",
       [](TavrinoScene& s) {
         // Without [CONTROLS] there is no caption to compare with, so the scene is calibrated
         // first and then only the window changes: "Search" is expected, "Delete" is found.
         Calibrated(s);
         s.windows.Get(s.findButton).Caption = "Delete";
       },
       false,
       kExitNotReady,
       {NotReadyReason::ControlDiffers},
       "部品  NG  [CONTROLS] では クラス \"TButton\"、表示名 \"Search\" ですが、位置の下は"},
      {"VERIFY=2 with a text box under TEL_POS",
       [](TavrinoScene& s) { s.settings.Verify = VerifyMode::Required; },
       false,
       kExitOk,
       {},
       "■ 結果: OK"},
      {"VERIFY=2 with no text box under TEL_POS",
       [](TavrinoScene& s) {
         s.settings.Verify = VerifyMode::Required;
         s.windows.Get(s.telField).ClassName = "TLabel";
       },
       false,
       kExitNotReady,
       {NotReadyReason::FieldUnreadable},
       "[CHECK] VERIFY=2 ですが、TEL_POS の位置に読み取れる"},
      {"VERIFY=1 with no text box under TEL_POS",
       [](TavrinoScene& s) { s.windows.Get(s.telField).ClassName = "TLabel"; },
       false,
       kExitOk,
       {},
       "電話番号欄の内容を確かめずに検索します"},
      {"PROCESS names another program",
       [](TavrinoScene& s) { s.settings.Process = "Other.exe"; },
       false,
       kExitNotReady,
       {NotReadyReason::ProcessDiffers},
       "プログラム \"Tavrino.exe\" のもので、[TARGET] PROCESS=\"Other.exe\" と違います"},
      {"PROCESS names Tavrino's program",
       [](TavrinoScene& s) { s.settings.Process = "C:\\Tavrino\\TAVRINO.EXE"; },
       false,
       kExitOk,
       {},
       "■ 結果: OK"},
      {"a lookup that fails comes first",
       [](TavrinoScene& s) {
         // Two troubles at once: the wrong main class makes the lookup fail, which decides the
         // exit code, and STOP_STEP=3 is still listed as a reason.
         s.settings.StopStep = 3;
         s.settings.MainClass = "Other";
       },
       false,
       kExitLinkFails,
       {NotReadyReason::StopStep},
       "■ 結果: NG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TavrinoScene s;
    // The windows must exist before arrange runs, because several cases change them through
    // members such as findButton and telField.
    s.BuildTavrino();
    c.arrange(s);
    Inspection inspection = s.Inspected();
    inspection.SettingsLookUtf8 = c.utf8;
    EXPECT_EQ(ExitCodeOf(inspection), c.code);
    EXPECT_EQ(NotReadyReasons(inspection), c.reasons);
    const std::string report = s.Report(inspection);
    EXPECT_NE(report.find(c.reportHas), std::string::npos) << report;
    // The code printed for the reader has to be the one the program ends with.
    EXPECT_NE(report.find("(終了コード " + std::to_string(c.code) + ")"), std::string::npos) << report;
  }
}

TEST(FormatReport, JudgesEveryPointAgainstControls) {
  TavrinoScene s;
  s.BuildTavrino();
  Calibrated(s);
  // With no class the telephone field has no line to be judged by, and the clear button below
  // becomes a TLabel where TButton is expected. One report thus has to hold a match, a mismatch
  // and a point it cannot judge. The label's "Clear" appears only as its length, 5.
  s.settings.Controls.TelClass = "";
  s.windows.Get(s.clearButton).ClassName = "TLabel";
  const std::string report = s.Report(s.Inspected());
  EXPECT_NE(report.find("部品  OK  [CONTROLS] のとおりです (クラス \"TButton\"、表示名 \"Search screen\")"),
            std::string::npos)
      << report;
  // A label's text is never shown: it may be a caller's data.
  EXPECT_NE(report.find("位置の下は 0x00000006  クラス \"TLabel\"  テキスト 5 文字 です"), std::string::npos) << report;
  EXPECT_NE(report.find("[CONTROLS] にこの位置の行がないため"), std::string::npos) << report;
  EXPECT_NE(report.find("TavrinoLink はクリアボタンをクリックせずに中止します"), std::string::npos) << report;
}

TEST(FormatReport, SaysWhenAPointHasNoWindowOfItsOwn) {
  TavrinoScene s;
  s.BuildTavrino();
  // The expected class is a form's instead of a button's, and the point moves to (300, 300), so
  // the report can vouch for the screen but not for a button on it.
  s.settings.Controls.FindButtonClass = "TFindForm";
  s.settings.FindButtonPos = {300, 300};
  const std::string report = s.Report(s.Inspected());
  EXPECT_NE(report.find("ウィンドウを持たないため、確かめられるのは画面そのもの"), std::string::npos) << report;
}

}  // namespace
}  // namespace tavrino
