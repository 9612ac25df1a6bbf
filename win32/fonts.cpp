/*
 * Creates a GDI font that the caller owns and must delete, as GdiObject does.
 */
#include "win32/fonts.h"

namespace tavrino {

HFONT CreateUiFont(int pixelHeight, int weight, DWORD quality) {
  // Width 0 lets GDI choose it from the height.
  return CreateFontW(-pixelHeight, 0, 0, 0, weight, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, quality, DEFAULT_PITCH | FF_DONTCARE, kUiFontFace);
}

}  // namespace tavrino
