#pragma once

// What the calibration's tests share: the scene's points and a pick taken
// there, and a section of the settings lines a pick prints.

#include <string>

#include "inspector/calibration.h"
#include "inspector/pick.h"
#include "tests/support/tavrino_scene.h"

namespace tavrino {

// The scene's centres: the menu's button (180, 165) is (70, 55) from the
// menu's frame; on the search screen, clear (480, 155), telephone (540, 212)
// and search (700, 215) are (60, 45), (120, 102) and (280, 105) from its frame.
inline constexpr Point kMenuButtonAt{180, 165};
inline constexpr Point kClearAt{480, 155};
inline constexpr Point kTelAt{540, 212};
inline constexpr Point kSearchAt{700, 215};

inline std::string Take(TavrinoScene& t, Calibration& calibration, Point at) {
  return TakePick(calibration, PickAt(t.windows, t.settings, at), TavrinoScene::Identity);
}

// The section a text holds under `header` ("[COMMON]"), from the header to the
// blank line after it; empty when there is none.
inline std::string SectionIn(const std::string& text, const std::string& header) {
  const std::size_t start = text.find("\n" + header + "\n");
  if (start == std::string::npos) return {};
  return text.substr(start + 1, text.find("\n\n", start + 1) - start);
}

}  // namespace tavrino
