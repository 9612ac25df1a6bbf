#pragma once

// Every message the program shows, UTF-8, in one place: the error box's texts
// for each way a launch can fail. The administrator's guide lists each one
// with its causes and what to do.
namespace tavrino {

inline constexpr char kMessageNoTelNo[] = "電話番号が渡されていません。";
inline constexpr char kMessageStartTavrino[] = "電話連携するにはタヴリノを起動してください。";
inline constexpr char kMessageNoMdiClient[] = "タヴリノの子画面(MDIClient)を取得できませんでした。";
inline constexpr char kMessageUnknownMenuState[] = "タヴリノの仕様が変わって連携できません。";
inline constexpr char kMessageNotVisible[] = "タヴリノを正常に開けませんでした。";
inline constexpr char kMessageOpenMainMenu[] = "タヴリノのメインメニューを開いてください。";
inline constexpr char kMessageBackToMainMenu[] = "タヴリノのメインメニューに戻ってください。";

}  // namespace tavrino
