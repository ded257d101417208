#pragma once

// The glyph shapes behind OutTextXY, parsed from the font data embedded in the program. Not for
// game code.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zm::fonts {

inline constexpr int kBitmapGlyphs = 256;
inline constexpr int kBitmapCell = 8;

// The glyphs of an 8 x 8 PSF1 console font: 256 glyphs of 8 rows, the top row first, the most
// significant bit the leftmost pixel. Empty when `psf` is not such a font (bad magic, another
// glyph height, too short). A font of 512 glyphs gives its first 256.
std::span<const uint8_t> ParsePsf8x8(std::span<const uint8_t> psf);

// The embedded code page 866 font, parsed once.
std::span<const uint8_t> Bitmap8x8();

// Stroked fonts: glyph coordinates in font units, x to the right and y down, relative to the
// glyph's centre line and the font's middle line.
struct Stroke {
  int8_t x1, y1, x2, y2;  // a single dot has both ends equal
};

struct StrokeGlyph {
  int left = 0, right = 0;        // the glyph's extents; its advance is right - left
  uint32_t first = 0, count = 0;  // its strokes in StrokeFont::strokes
};

inline constexpr int kFirstStrokeChar = 32;
inline constexpr int kStrokeChars = 96;  // ASCII 32..127

struct StrokeFont {
  std::array<StrokeGlyph, kStrokeChars> glyphs{};
  std::vector<Stroke> strokes;
  int cap_top = 0;  // y of the top of the capitals, where the text's anchor row lies

  // The glyph of byte `c`, or nullptr for bytes the font does not hold.
  const StrokeGlyph* Find(unsigned char c) const {
    if (c < kFirstStrokeChar || c >= kFirstStrokeChar + kStrokeChars) return nullptr;
    return &glyphs[c - kFirstStrokeChar];
  }
};

// Parses a Hershey font in James Hurt's text format: per glyph a 5-character id, a 3-character
// vertex count, then that many pairs of characters, each an offset from 'R'; the first pair is
// the left and right extent and " R" lifts the pen. A glyph may run on over several lines. The
// glyphs are taken in order as ASCII 32 onwards; parsing stops at the first malformed glyph,
// leaving the rest empty.
StrokeFont ParseJhf(std::string_view jhf);

// The embedded stroked fonts, parsed once: Triplex for font 1, Gothic for font 4, nullptr for
// any other font number.
const StrokeFont* StrokedFont(int font);

}  // namespace zm::fonts
