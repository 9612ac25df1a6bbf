#pragma once

// The messages the link shows in the error box, UTF-8.
namespace tavrino {

inline constexpr char kMessageStartTavrino[] = "電話連携するにはタヴリノを起動してください。";
inline constexpr char kMessageNoMdiClient[] = "タヴリノの子画面(MDIClient)を取得できませんでした。";
inline constexpr char kMessageUnknownMenuState[] = "タヴリノの仕様が変わって連携できません。";
inline constexpr char kMessageNotVisible[] = "タヴリノを正常に開けませんでした。";
inline constexpr char kMessageOpenMainMenu[] = "タヴリノのメインメニューを開いてください。";
inline constexpr char kMessageBackToMainMenu[] = "タヴリノのメインメニューに戻ってください。";

}  // namespace tavrino
