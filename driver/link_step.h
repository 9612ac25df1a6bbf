#pragma once

// The four presses of a link and their names: one list for both programs. The
// error box's messages and the diagnostic log, the inspector's report, its
// marks and pick mode all name a press from this table, in the words of the
// administrator's guide.

#include <cstddef>
#include <cstdint>
#include <string>

namespace tavrino {

// Numbered as STOP_STEP names them; None is no press.
enum class LinkStep : std::int32_t { None = 0, MenuButton = 1, ClearButton = 2, TelField = 3, SearchButton = 4 };

// The presses in the order a link makes them.
inline constexpr LinkStep kLinkSteps[] = {LinkStep::MenuButton, LinkStep::ClearButton, LinkStep::TelField,
                                          LinkStep::SearchButton};

// Indexed by the step's number.
inline constexpr const char* kLinkStepNames[] = {"", "メインメニューのボタン", "クリアボタン", "電話番号欄",
                                                 "検索ボタン"};
static_assert(std::size(kLinkStepNames) == std::size(kLinkSteps) + 1, "a name for every press");

// The press's name ("クリアボタン"); "" for None.
constexpr const char* StepName(LinkStep step) {
  const auto index = static_cast<std::size_t>(step);
  return index < std::size(kLinkStepNames) ? kLinkStepNames[index] : "";
}

// "2 クリアボタン": the number STOP_STEP and the inspector's marks give the
// press, then its name.
inline std::string NumberedStepName(LinkStep step) {
  return std::to_string(static_cast<std::int32_t>(step)) + " " + StepName(step);
}

}  // namespace tavrino
