/*
 * Picks the class and caption the settings expect at a link step's point, then compares them with
 * the window found there, class first, stopping at the first difference. Nothing is written to the
 * window.
 */
#include "driver/control_check.h"

#include <algorithm>

namespace tavrino {

ExpectedControl ExpectedControlAt(const ControlSettings& c, LinkStep step) {
  switch (step) {
    case LinkStep::MenuButton:
      return {c.MenuButtonClass, c.MenuButtonText};
    case LinkStep::ClearButton:
      return {c.ClearButtonClass, c.ClearButtonText};
    case LinkStep::TelField:
      return {c.TelClass, {}};
    case LinkStep::SearchButton:
      return {c.FindButtonClass, c.FindButtonText};
    case LinkStep::None:
      break;
  }
  // Both texts stay empty, so Checked() is false and the comparison ends as NotChecked before any
  // window is looked up.
  return {};
}

bool SameWindowText(std::string_view expected, std::string_view found) {
  // Must come first: std::equal below takes no end for `found` and would read past a shorter one.
  if (expected.size() != found.size()) return false;
  // Without the cast, a signed char above 127 is negative and would pass as ASCII.
  const auto ascii = [](std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  };
  if (!ascii(expected) || !ascii(found)) return expected == found;
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::equal(expected.begin(), expected.end(), found.begin(),
                    [&](char a, char b) { return lower(a) == lower(b); });
}

ControlComparison CompareControlAt(WindowTree& windows, WindowHandle source, Point at,
                                   const ExpectedControl& expected) {
  ControlComparison result;
  if (!expected.Checked()) return result;
  result.Found = windows.WindowAtPointWithin(source, at.X, at.Y);
  // Counts as a difference even when only a caption is expected.
  if (result.Found == kNoWindow) {
    result.Match = ControlMatch::ClassDiffers;
    return result;
  }
  result.FoundClass = windows.ClassName(result.Found);
  if (!expected.ClassName.empty() && !SameWindowText(expected.ClassName, result.FoundClass)) {
    result.Match = ControlMatch::ClassDiffers;
    return result;
  }
  if (!expected.Text.empty() && !SameWindowText(expected.Text, windows.Caption(result.Found))) {
    result.Match = ControlMatch::TextDiffers;
    return result;
  }
  result.Match = ControlMatch::Matches;
  return result;
}

}  // namespace tavrino
