#pragma once

// The prompt's own drawing: its fonts and glyphs, labels that fit their text,
// the number's panel and the bitmap buttons. The link window decides when;
// this file only draws.

#include <windows.h>

#include "win32/handles.h"

namespace tavrino {

// lblMessage's text colour.
inline constexpr COLORREF kMaroon = RGB(128, 0, 0);

// The fonts and glyphs of the prompt, made when it is about to be seen.
struct PromptResources {
  GdiObject<HFONT> WindowFont;  // 12 px: the buttons
  GdiObject<HFONT> LabelFont;   // 16 px
  GdiObject<HFONT> PanelFont;   // 24 px
  GdiObject<HBITMAP> YesGlyph, YesGlyphDisabled, NoGlyph, NoGlyphDisabled;
};

PromptResources MakePromptResources();

// Labels size themselves to their text as designed labels do, so that a font
// with wider glyphs than the design's still shows the whole question. Never
// smaller than designed.
void FitLabelToText(HWND label, HFONT font);

// pnlTelNo: the number centred on a sunken panel.
void DrawPanel(const DRAWITEMSTRUCT& item, HFONT font);

// A classic bitmap button: glyph and text side by side, centred together;
// `isDefault` (the button Enter would press) wears the black default frame.
void DrawBitmapButton(const DRAWITEMSTRUCT& item, HFONT font, HBITMAP glyph, HBITMAP disabledGlyph, bool isDefault);

}  // namespace tavrino
