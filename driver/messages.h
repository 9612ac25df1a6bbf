#pragma once

// The error box's messages, UTF-8: one for each way a launch can fail, beside
// the list of those ways in link_outcome.h. The administrator's guide lists
// each one with its causes and what to do. The prompt's own texts are the link
// window's (app/link_window.cpp), the inspector's report its own.
namespace tavrino {

inline constexpr char kMessageNoTelNo[] = "電話番号が渡されていません。";
inline constexpr char kMessageStartTavrino[] = "電話連携するにはタヴリノを起動してください。";
inline constexpr char kMessageNoMdiClient[] = "タヴリノの子画面(MDIClient)を取得できませんでした。";
inline constexpr char kMessageUnknownMenuState[] = "タヴリノの仕様が変わって連携できません。";
inline constexpr char kMessageNotVisible[] = "タヴリノを正常に開けませんでした。";
inline constexpr char kMessageOpenMainMenu[] = "タヴリノのメインメニューを開いてください。";
inline constexpr char kMessageBackToMainMenu[] = "タヴリノのメインメニューに戻ってください。";

// Messages of a link that stopped before it was done. Each says what to do and
// names the caller who was not opened: {番号} is replaced by the number as
// received (control characters shown as <09> and so on), {ボタン} by the name
// of the press the link stopped before (StepName, driver/link_step.h).
inline constexpr char kTelNoPlaceholder[] = "{番号}";
inline constexpr char kStepPlaceholder[] = "{ボタン}";
inline constexpr char kMessageNumberRefused[] =
    "電話番号「{番号}」は入力できない文字を含むか、長すぎます。この電話の顧客は手動で検索し、電話システムの設定について管理者に連絡してください。";
inline constexpr char kMessageNotResponding[] =
    "タヴリノが応答していません。電話番号 {番号} の顧客は、タヴリノが応答してから手動で検索してください。";
inline constexpr char kMessageStoppedResponding[] =
    "入力の途中でタヴリノが応答しなくなりました。電話番号 {番号} の顧客は、タヴリノが応答してから手動で検索してください。";
inline constexpr char kMessagePointOffTavrino[] =
    "{ボタン}の位置がほかのプログラムの画面に隠れているか、タヴリノの画面の外にあるため、クリックせずに中止しました。電話番号 {番号} の顧客は手動で検索してください。何度も出るときは管理者に連絡してください。";
inline constexpr char kMessageScreenChanged[] =
    "タヴリノの画面が変わったため、{ボタン}をクリックせずに中止しました。電話番号 {番号} の顧客は手動で検索してください。";
inline constexpr char kMessageHigherIntegrity[] =
    "タヴリノが管理者として実行されているため、入力が届きません。電話番号 {番号} の顧客は手動で検索し、タヴリノの起動のしかたについて管理者に連絡してください。";
inline constexpr char kMessageInputDesktop[] =
    "画面がロックされているため、入力できません。ロックを解除してから、電話番号 {番号} の顧客を手動で検索してください。";
inline constexpr char kMessageFieldMismatch[] =
    "電話番号欄に番号を正しく入力できなかったため、検索ボタンをクリックせずに中止しました。電話番号 {番号} の顧客は手動で検索してください。";
inline constexpr char kMessageCoveredByTavrino[] =
    "{ボタン}の上にタヴリノの別の画面が重なっているため、クリックせずに中止しました。電話番号 {番号} の顧客は手動で検索してください。";
inline constexpr char kMessageControlChanged[] =
    "{ボタン}の位置にある部品が設定と違うため、クリックせずに中止しました。タヴリノの画面の配置が変わった可能性があります。管理者に設定の確認を依頼し、電話番号 {番号} の顧客は手動で検索してください。";
inline constexpr char kMessageFieldNotRead[] =
    "電話番号欄の内容を読み取れなかったため、検索ボタンをクリックせずに中止しました。電話番号 {番号} の顧客は手動で検索してください。";
inline constexpr char kMessageFieldNotVerifiable[] =
    "電話番号欄の内容を確かめられないため、検索ボタンをクリックせずに中止しました。電話番号 {番号} の顧客は手動で検索してください。何度も出るときは管理者に連絡してください。";
inline constexpr char kMessageAgentInput[] =
    "連携中にキーボードかマウスが操作されたため、連携を中止しました。電話番号 {番号} の顧客は手動で検索してください。";
inline constexpr char kMessageTurnTimedOut[] =
    "前の連携が終わらないため、連携を中止しました。電話番号 {番号} の顧客は手動で検索してください。";
inline constexpr char kMessageLinkProblem[] =
    "連携中に問題が起きたため、連携を中止しました。電話番号 {番号} の顧客は手動で検索してください。";
inline constexpr char kMessageTurnRefused[] =
    "連携の順番待ちに加われないため、連携を中止しました。電話番号 {番号} の顧客は手動で検索してください。";

}  // namespace tavrino
