/*
 * Makes the prompt's fonts and glyph bitmaps, enlarges labels to fit their text, and paints the
 * owner-drawn panel and buttons. MakePromptResources puts what it creates into owning handles; the
 * drawing functions only borrow the fonts and bitmaps passed to them. Glyph pixels whose colour
 * equals the key are skipped when a button is painted, so the face beneath shows through. Captions
 * are read from the controls at each call, into fixed buffers that cut off longer text.
 */
#include "app/prompt_painting.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "app/glyphs.h"
#include "win32/fonts.h"

namespace tavrino {
namespace {

// The glyphs' olive background, left out when a glyph is drawn.
constexpr COLORREF kGlyphKey = RGB(kGlyphTransparent.Red, kGlyphTransparent.Green, kGlyphTransparent.Blue);
constexpr int kGlyphSpacing = 4;

// Returns a new 32-bit bitmap that the caller must delete, or null when the section cannot be
// created. At four bytes a pixel the rows need no padding, so pixel (x, y) sits at y * kGlyphSize
// + x.
HBITMAP CreateGlyphBitmap(const GlyphRows& glyph, bool disabled) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = kGlyphSize;
  info.bmiHeader.biHeight = -kGlyphSize;  // top-down, like the rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return nullptr;
  auto* pixels = static_cast<std::uint32_t*>(bits);
  for (int y = 0; y < kGlyphSize; ++y) {
    for (int x = 0; x < kGlyphSize; ++x) {
      const char pixel = disabled ? DisabledGlyphPixel(glyph, x, y) : glyph[y][x];
      const GlyphColour colour = GlyphPixelColour(pixel);
      // A 32-bit DIB holds 0x00RRGGBB, the reverse byte order of a COLORREF: red 128 alone is
      // 0x00800000 here, but RGB(128, 0, 0) is 0x00000080.
      pixels[y * kGlyphSize + x] = (std::uint32_t{colour.Red} << 16) | (std::uint32_t{colour.Green} << 8) | colour.Blue;
    }
  }
  GdiFlush();
  return bitmap;
}

// Draws an 18 x 18 glyph without its background.
void DrawGlyph(HDC dc, HBITMAP glyph, int left, int top) {
  const MemoryDC memory(dc);
  const ScopedSelectObject selected(memory.Get(), glyph);
  // gdi32's own: the msimg32 export is a forwarder that costs a DLL outside
  // the system's known set.
  GdiTransparentBlt(dc, left, top, kGlyphSize, kGlyphSize, memory.Get(), 0, 0, kGlyphSize, kGlyphSize, kGlyphKey);
}

}  // namespace

PromptResources MakePromptResources() {
  PromptResources resources;
  resources.WindowFont = GdiObject<HFONT>(CreateUiFont(12));
  resources.LabelFont = GdiObject<HFONT>(CreateUiFont(16));
  resources.PanelFont = GdiObject<HFONT>(CreateUiFont(24));
  resources.YesGlyph = GdiObject<HBITMAP>(CreateGlyphBitmap(kCheckGlyph, false));
  resources.YesGlyphDisabled = GdiObject<HBITMAP>(CreateGlyphBitmap(kCheckGlyph, true));
  resources.NoGlyph = GdiObject<HBITMAP>(CreateGlyphBitmap(kNoEntryGlyph, false));
  resources.NoGlyphDisabled = GdiObject<HBITMAP>(CreateGlyphBitmap(kNoEntryGlyph, true));
  return resources;
}

// Measures the text with the font passed in, then enlarges the label in whichever direction falls
// short. A 100 x 20 label whose text needs 120 x 16 becomes 120 x 20; one that is already large
// enough is left untouched.
void FitLabelToText(HWND label, HFONT font) {
  wchar_t text[128] = {};
  GetWindowTextW(label, text, static_cast<int>(std::size(text)));
  RECT needed{0, 0, 0, 0};
  {
    const ScopedGetDC dc(label);
    const ScopedSelectObject selected(dc.Get(), font);
    DrawTextW(dc.Get(), text, -1, &needed, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  }
  RECT current;
  GetClientRect(label, &current);
  const int width = std::max(current.right, needed.right);
  const int height = std::max(current.bottom, needed.bottom);
  if (width != current.right || height != current.bottom) {
    SetWindowPos(label, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void DrawPanel(const DRAWITEMSTRUCT& item, HFONT font) {
  HDC dc = item.hDC;
  RECT bounds = item.rcItem;
  FillRect(dc, &bounds, GetSysColorBrush(COLOR_GRADIENTACTIVECAPTION));
  DrawEdge(dc, &bounds, BDR_SUNKENOUTER, BF_RECT);
  wchar_t text[256] = {};
  GetWindowTextW(item.hwndItem, text, static_cast<int>(std::size(text)));
  const ScopedSelectObject selected(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  DrawTextW(dc, text, -1, &bounds, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void DrawBitmapButton(const DRAWITEMSTRUCT& item, HFONT font, HBITMAP glyph, HBITMAP disabledGlyph, bool isDefault) {
  HDC dc = item.hDC;
  RECT bounds = item.rcItem;
  const bool pushed = (item.itemState & ODS_SELECTED) != 0;
  const bool focused = (item.itemState & ODS_FOCUS) != 0;
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;

  // The frame uses up the outermost pixel, so face, content and focus rectangle are all laid out
  // inside it.
  if (isDefault) {
    FrameRect(dc, &bounds, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    InflateRect(&bounds, -1, -1);
  }
  if (pushed) {
    FillRect(dc, &bounds, GetSysColorBrush(COLOR_BTNFACE));
    FrameRect(dc, &bounds, GetSysColorBrush(COLOR_BTNSHADOW));
  } else {
    DrawFrameControl(dc, &bounds, DFC_BUTTON, DFCS_BUTTONPUSH);
  }

  wchar_t text[64] = {};
  GetWindowTextW(item.hwndItem, text, static_cast<int>(std::size(text)));
  {
    const ScopedSelectObject selected(dc, font);
    RECT textSize{0, 0, 0, 0};
    // Without DT_NOPREFIX the ampersand that marks the access key adds no width, matching how the
    // text is drawn below.
    DrawTextW(dc, text, -1, &textSize, DT_CALCRECT | DT_SINGLELINE);
    const int textWidth = textSize.right - textSize.left;
    const int textHeight = textSize.bottom - textSize.top;
    const int shift = pushed ? 1 : 0;
    const int groupWidth = kGlyphSize + kGlyphSpacing + textWidth;
    // With a face 100 wide and text 40 wide, the 18-pixel glyph and the gap make a group of 62, so
    // it starts 19 from the left, or 20 while pushed.
    const int left = bounds.left + (bounds.right - bounds.left - groupWidth) / 2 + shift;
    const int middle = bounds.top + (bounds.bottom - bounds.top) / 2 + shift;

    DrawGlyph(dc, disabled ? disabledGlyph : glyph, left, middle - kGlyphSize / 2);

    RECT textBounds{left + kGlyphSize + kGlyphSpacing, middle - textHeight / 2, 0, 0};
    textBounds.right = textBounds.left + textWidth;
    textBounds.bottom = textBounds.top + textHeight;
    const UINT format = DT_SINGLELINE | ((item.itemState & ODS_NOACCEL) ? DT_HIDEPREFIX : 0);
    SetBkMode(dc, TRANSPARENT);
    if (disabled) {
      // The highlight copy goes first, one pixel down and right, so that the shadow-coloured text
      // drawn over it looks engraved.
      RECT highlight = textBounds;
      OffsetRect(&highlight, 1, 1);
      SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
      DrawTextW(dc, text, -1, &highlight, format);
      SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
    } else {
      SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    }
    DrawTextW(dc, text, -1, &textBounds, format);
  }

  // DrawFocusRect inverts pixels, so it comes last, once, over the finished face.
  if (focused && !(item.itemState & ODS_NOFOCUSRECT)) {
    RECT focusRect = bounds;
    InflateRect(&focusRect, -3, -3);
    DrawFocusRect(dc, &focusRect);
  }
}

}  // namespace tavrino
