/*
 * Turns the embedded font data into glyph tables for the text operations. The bitmap font is only
 * checked and then viewed in place, while the stroked fonts are parsed into lists of line
 * segments. Bitmap8x8 and StrokedFont keep their results in function-local statics, so later calls
 * return the same data without parsing again.
 */
#include "platform/fonts.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "platform/graph.h"

namespace zm::assets {
extern const unsigned char kFont8x8Psf[];
extern const unsigned long kFont8x8Psf_size;
extern const unsigned char kTriplexJhf[];
extern const unsigned long kTriplexJhf_size;
extern const unsigned char kGothicJhf[];
extern const unsigned long kGothicJhf_size;
}  // namespace zm::assets

namespace zm::fonts {

std::span<const uint8_t> ParsePsf8x8(std::span<const uint8_t> psf) {
  constexpr std::size_t kHeader = 4;
  constexpr std::size_t kBytes = kBitmapGlyphs * kBitmapCell;
  if (psf.size() < kHeader + kBytes) return {};
  // The mode byte psf[2] is left unchecked, which is how a font of 512 glyphs passes. The result
  // is a view into the caller's bytes, so those must outlive it.
  if (psf[0] != 0x36 || psf[1] != 0x04 || psf[3] != kBitmapCell) return {};
  return psf.subspan(kHeader, kBytes);
}

std::span<const uint8_t> Bitmap8x8() {
  static const std::span<const uint8_t> glyphs =
      ParsePsf8x8({assets::kFont8x8Psf, static_cast<std::size_t>(assets::kFont8x8Psf_size)});
  return glyphs;
}

namespace {

// Reads the glyph stream with its line breaks removed, so a glyph continued on the next line
// reads as one.
class JhfReader {
 public:
  explicit JhfReader(std::string_view jhf) {
    text_.reserve(jhf.size());
    for (char c : jhf) {
      if (c != '\n' && c != '\r') text_.push_back(c);
    }
  }

  bool AtEnd() const { return pos_ >= text_.size(); }

  // A failed Take consumes nothing, and pos_ never passes the end, so the subtraction cannot wrap.
  // The views point into text_, so they last as long as the reader.
  std::optional<std::string_view> Take(std::size_t n) {
    if (text_.size() - pos_ < n) return std::nullopt;
    std::string_view out(text_.data() + pos_, n);
    pos_ += n;
    return out;
  }

 private:
  std::string text_;
  std::size_t pos_ = 0;
};

// from_chars does not skip blanks, so the padding is removed first. The whole field must then be
// digits: " 12" gives 12, while "1 2" or a blank field gives nothing.
std::optional<int> Number(std::string_view field) {
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  int value = 0;
  auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (ec != std::errc{} || end != field.data() + field.size()) return std::nullopt;
  return value;
}

// 'R' stands for 0, so 'M' gives -5 and 'W' gives 5.
int Coord(char c) { return static_cast<unsigned char>(c) - 'R'; }

}  // namespace

StrokeFont ParseJhf(std::string_view jhf) {
  StrokeFont font;
  JhfReader in(jhf);
  for (StrokeGlyph& glyph : font.glyphs) {
    if (in.AtEnd()) break;
    const auto id = in.Take(5);
    const auto count_field = in.Take(3);
    if (!id || !count_field) break;
    const auto count = Number(*count_field);
    // The count includes the extents pair, so 1 is a glyph with a width and no strokes, and less
    // is malformed. Testing here also keeps a negative count out of the cast below.
    if (!count || *count < 1) break;
    const auto pairs = in.Take(2 * static_cast<std::size_t>(*count));
    if (!pairs) break;

    glyph.left = Coord((*pairs)[0]);
    glyph.right = Coord((*pairs)[1]);
    glyph.first = static_cast<uint32_t>(font.strokes.size());
    std::optional<Stroke> pen;  // the last point, while the pen is down
    bool pen_moved = false;
    auto lift = [&] {
      if (pen && !pen_moved) font.strokes.push_back(*pen);  // a lone point is a dot
      pen.reset();
    };
    for (std::size_t i = 2; i + 1 < pairs->size(); i += 2) {
      const char cx = (*pairs)[i];
      const char cy = (*pairs)[i + 1];
      if (cx == ' ' && cy == 'R') {
        lift();
        continue;
      }
      const auto x = static_cast<int8_t>(Coord(cx));
      const auto y = static_cast<int8_t>(Coord(cy));
      if (pen) {
        font.strokes.push_back({pen->x2, pen->y2, x, y});
        pen_moved = true;
      } else {
        pen_moved = false;
      }
      // The pen is kept as a zero-length stroke at the newest point: the next point starts its
      // segment from x2, y2, and lift can store it unchanged as a dot. Points A, B, C give the
      // strokes AB and BC.
      pen = Stroke{x, y, x, y};
    }
    lift();
    glyph.count = static_cast<uint32_t>(font.strokes.size()) - glyph.first;
  }

  if (const StrokeGlyph* h = font.Find('H'); h && h->count > 0) {
    int top = font.strokes[h->first].y1;
    for (uint32_t i = h->first; i < h->first + h->count; ++i) {
      // y grows downwards, so the top of 'H' is its smallest y.
      top = std::min({top, int{font.strokes[i].y1}, int{font.strokes[i].y2}});
    }
    font.cap_top = top;
  }
  return font;
}

const StrokeFont* StrokedFont(int font) {
  auto view = [](const unsigned char* data, unsigned long size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
  };
  switch (font) {
    case kTriplexFont: {
      static const StrokeFont triplex =
          ParseJhf(view(assets::kTriplexJhf, assets::kTriplexJhf_size));
      return &triplex;
    }
    case kGothicFont: {
      static const StrokeFont gothic = ParseJhf(view(assets::kGothicJhf, assets::kGothicJhf_size));
      return &gothic;
    }
    default:
      return nullptr;
  }
}

}  // namespace zm::fonts
