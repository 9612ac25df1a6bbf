#pragma once

// The two button glyphs, 18 x 18 in the 16 colours of the classic palette.
// One letter a pixel; '.' is the olive background that is drawn transparent.

#include <array>
#include <cstdint>

namespace tavrino {

inline constexpr int kGlyphSize = 18;
using GlyphRows = std::array<const char*, kGlyphSize>;

struct GlyphColour {
  std::uint8_t Red, Green, Blue;
};

// The olive of the glyphs' background: never shown.
inline constexpr GlyphColour kGlyphTransparent{128, 128, 0};

// The colour of one pixel letter; the background for any letter not listed.
constexpr GlyphColour GlyphPixelColour(char pixel) {
  switch (pixel) {
    case 'k': return {0, 0, 0};        // black
    case 'g': return {0, 128, 0};      // green
    case 'G': return {0, 255, 0};      // lime
    case 'm': return {128, 0, 0};      // maroon
    case 'r': return {255, 0, 0};      // red
    case 'w': return {255, 255, 255};  // white
    case 'd': return {128, 128, 128};  // grey: the disabled image's ink
    default: return kGlyphTransparent;
  }
}

// btnYes: a green check mark.
inline constexpr GlyphRows kCheckGlyph = {
    "..................",
    "..................",
    "..............k...",
    ".............kGk..",
    "............kGGk..",
    "...........kGGgk..",
    "..........kGGgk...",
    "..k......kGGgk....",
    ".kGk....kGGgk.....",
    ".kGGk..kGGgk......",
    ".kgGGkkGGgk.......",
    "..kgGGGGgk........",
    "...kgGGgk.........",
    "....kggk..........",
    ".....kk...........",
    "..................",
    "..................",
    "..................",
};

// btnNo: a red circle with a diagonal bar.
inline constexpr GlyphRows kNoEntryGlyph = {
    "......mmmmmm......",
    "....mmrrrrrrmm....",
    "...mrrrrrrrrrrm...",
    "..mrrrrrwwrrrrrm..",
    ".mrrrrwwwwwwrrrrm.",
    ".mrrrrrwwwwwwrrrm.",
    "mrrrwrrrwwwwwwrrrm",
    "mrrrwwrrrwwwwwrrrm",
    "mrrwwwwrrrwwwwwrrm",
    "mrrwwwwwrrrwwwwrrm",
    "mrrrwwwwwrrrwwrrrm",
    "mrrrwwwwwwrrrwrrrm",
    ".mrrrwwwwwwrrrrrm.",
    ".mrrrrwwwwwwrrrrm.",
    "..mrrrrrwwrrrrrm..",
    "...mrrrrrrrrrrm...",
    "....mmrrrrrrmm....",
    "......mmmmmm......",
};

// The greyed image of a disabled button, as a pixel letter at (x, y): the
// glyph's dark ink in grey over a white copy one pixel down and right, the
// embossed look of a disabled bitmap button. White and lime count as light and
// leave no ink, so that the shape still reads.
constexpr char DisabledGlyphPixel(const GlyphRows& glyph, int x, int y) {
  const auto isInk = [&glyph](int px, int py) {
    if (px < 0 || py < 0 || px >= kGlyphSize || py >= kGlyphSize) return false;
    const char pixel = glyph[py][px];
    return pixel != '.' && pixel != 'w' && pixel != 'G';
  };
  if (isInk(x, y)) return 'd';
  if (isInk(x - 1, y - 1)) return 'w';
  return '.';
}

}  // namespace tavrino
