#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavrino {

// The markers' window class: the end-to-end tests find the overlay by it.
inline constexpr wchar_t kOverlayClassName[] = L"TavrinoLinkCheckMarkers";

struct OverlayMarker {
  std::wstring Label;  // "2 クリアボタン" and so on (NumberedStepName)
  std::int32_t X = 0;  // screen coordinates
  std::int32_t Y = 0;
  bool Hit = true;     // drawn green when it lands in its window, red when not
};

// Covers the virtual screen with a top-most, click-through, colour-keyed
// window that draws a cross and a label at each marker, and returns once the
// window is gone after `seconds`. Takes no focus and no input.
void ShowMarkers(const std::vector<OverlayMarker>& markers, int seconds);

}  // namespace tavrino
