#pragma once

#include <windows.h>

namespace tavrino {

// The typeface of everything the programs draw themselves, with the Shift-JIS
// character set. `pixelHeight` is the character height without internal
// leading, as a negative LOGFONT height gives it.
inline constexpr wchar_t kUiFontFace[] = L"ＭＳ Ｐゴシック";

HFONT CreateUiFont(int pixelHeight, int weight = FW_NORMAL, DWORD quality = DEFAULT_QUALITY);

}  // namespace tavrino
