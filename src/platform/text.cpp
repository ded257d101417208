// Text output: the 8 x 8 bitmap font and the two stroked fonts, in either direction.
//
// Placement. Text is laid out in its own coordinates: u along the text from its start, v across
// it, downwards from the top of the glyphs. Horizontal text puts (u, v) at (x + u, y + v), so
// (x, y) is the top-left corner of the text. Vertical text is the same text turned a quarter
// turn counter-clockwise, reading upwards, and (x, y) stays the top-left corner of the box it
// covers: the tops of the glyphs face left at column x, the first character sits at the bottom
// and the end of the text at row y. A text `length` pixels long puts (u, v) at
// (x + v, y + length - 1 - u); in the bitmap font it covers x .. x + 8 * size - 1 and
// y .. y + length - 1.
//
// Sizes. The bitmap font draws each dot as a size x size block, 8 * size pixels per character.
// The stroked fonts scale their font units by (size + 3) / 4: size 1 is the font's own size (a
// capital 21 pixels high) and every further size adds a quarter of it, so size 12 is 3.75 times
// as large. Their anchor row is the top of the capitals; accents and tall brackets reach above.
//
// Sizes below 1 count as 1. Font numbers other than the two stroked fonts use the bitmap font.

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "platform/fonts.h"
#include "platform/graph.h"
#include "platform/graph_state.h"

namespace zm {

namespace graph_detail {

// A stroked digit is some ten thousand instructions of lines, and the game writes the same few
// texts over and over (the dice): the last few are kept as their pixels. Large texts are not:
// the title, written once a game, costs more to record than to draw, and its pixels would
// take some 100 KB.
inline constexpr int kMaxKeptTextSize = 4;
struct TextCache {
  struct Entry {
    const fonts::StrokeFont* font = nullptr;
    int colour = 0, size = 0;
    bool vertical = false;
    std::string text;
    KeptDrawing pixels;
  };
  std::array<Entry, 16> entries;
  std::size_t next = 0;
};

void CacheDeleter::operator()(TextCache* caches) const { delete caches; }

void AddTextFootprint(const Context& c, Footprint& out) {
  if (!c.text) return;
  std::size_t n = sizeof(TextCache);
  for (const TextCache::Entry& e : c.text->entries) n += e.text.capacity() + e.pixels.Bytes();
  out.emplace_back("kept texts", n);
}

}  // namespace graph_detail

void SetTextStyle(int font, int direction, int size) {
  auto& st = graph_detail::State();
  st.font = font;
  st.direction = direction;
  st.size = size;
}

namespace {

using graph_detail::Painter;

void BitmapText(Painter& p, int colour, int x, int y, bool vertical, int size,
                std::string_view text) {
  const std::span<const uint8_t> glyphs = fonts::Bitmap8x8();
  if (glyphs.empty()) return;
  const int cell = fonts::kBitmapCell * size;
  const int length = static_cast<int>(text.size()) * cell;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int u0 = static_cast<int>(i) * cell;
    // Characters past the far edge of the screen are skipped without looking at their dots.
    if (!vertical) {
      if (x + u0 >= kScreenWidth) break;
      if (x + u0 + cell <= 0) continue;
    } else {
      if (y + length - 1 - u0 < 0) break;
      if (y + length - cell - u0 >= kScreenHeight) continue;
    }
    const uint8_t* rows = &glyphs[static_cast<unsigned char>(text[i]) * fonts::kBitmapCell];
    for (int r = 0; r < fonts::kBitmapCell; ++r) {
      const int v1 = r * size, v2 = v1 + size - 1;
      const unsigned bits = rows[r];
      // Each run of set dots in a row is one block.
      for (int c = 0; c < fonts::kBitmapCell;) {
        if (!(bits & (0x80u >> c))) {
          ++c;
          continue;
        }
        int end = c + 1;
        while (end < fonts::kBitmapCell && (bits & (0x80u >> end))) ++end;
        const int u1 = u0 + c * size, u2 = u0 + end * size - 1;
        if (vertical) {
          p.Block(x + v1, y + length - 1 - u2, x + v2, y + length - 1 - u1, colour);
        } else {
          p.Block(x + u1, y + v1, x + u2, y + v2, colour);
        }
        c = end;
      }
    }
  }
}

// Font units to pixels at `size`, rounded to the nearest pixel.
int Scaled(int units, int size) {
  const int n = units * (size + 3);
  return n >= 0 ? (n + 2) / 4 : -((2 - n) / 4);
}

// Non-ASCII bytes have no stroked glyph; they leave a space's width of nothing.
int Advance(const fonts::StrokeFont& font, unsigned char c) {
  const fonts::StrokeGlyph* g = font.Find(c);
  if (!g) g = font.Find(' ');
  return g->right - g->left;
}

// True when every stroke of the text lies inside the screen, away from its edges.
bool StrokedTextInside(const fonts::StrokeFont& font, int x, int y, bool vertical, int size,
                       std::string_view text) {
  int total = 0;
  for (char c : text) total += Advance(font, static_cast<unsigned char>(c));
  const int length = Scaled(total, size);
  int pen = 0;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (const fonts::StrokeGlyph* g = font.Find(c)) {
      for (uint32_t i = g->first; i < g->first + g->count; ++i) {
        const fonts::Stroke& s = font.strokes[i];
        for (const auto& [gx, gy] : {std::pair{s.x1, s.y1}, std::pair{s.x2, s.y2}}) {
          const int u = Scaled(pen + gx - g->left, size);
          const int v = Scaled(gy - font.cap_top, size);
          const int px = vertical ? x + v : x + u;
          const int py = vertical ? y + length - 1 - u : y + v;
          if (px < 1 || py < 1 || px >= kScreenWidth - 1 || py >= kScreenHeight - 1) return false;
        }
      }
    }
    pen += Advance(font, c);
  }
  return true;
}

void StrokedText(Painter& p, int colour, const fonts::StrokeFont& font, int x, int y, bool vertical,
                 int size, std::string_view text) {
  int total = 0;
  for (char c : text) total += Advance(font, static_cast<unsigned char>(c));
  const int length = Scaled(total, size);
  int pen = 0;  // font units along the text
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (const fonts::StrokeGlyph* g = font.Find(c)) {
      auto place = [&](int gx, int gy, int& px, int& py) {
        const int u = Scaled(pen + gx - g->left, size);
        const int v = Scaled(gy - font.cap_top, size);
        px = vertical ? x + v : x + u;
        py = vertical ? y + length - 1 - u : y + v;
      };
      for (uint32_t i = g->first; i < g->first + g->count; ++i) {
        const fonts::Stroke& s = font.strokes[i];
        int x1, y1, x2, y2;
        place(s.x1, s.y1, x1, y1);
        place(s.x2, s.y2, x2, y2);
        p.Line(x1, y1, x2, y2, colour);
      }
    }
    pen += Advance(font, c);
  }
}

}  // namespace

void OutTextXY(int x, int y, std::string_view cp866) {
  graph_detail::Context& c = graph_detail::Ctx();
  const graph_detail::GraphState& st = c.state;
  Painter p;
  const bool vertical = st.direction == kVertDir;
  const int size = std::max(st.size, 1);
  if (const fonts::StrokeFont* font = fonts::StrokedFont(st.font)) {
    if (!c.text) c.text.reset(new graph_detail::TextCache);
    graph_detail::TextCache& cache = *c.text;
    const int colour = st.colour;
    for (const graph_detail::TextCache::Entry& e : cache.entries) {
      if (e.font == font && e.colour == colour && e.size == size && e.vertical == vertical &&
          e.text == cp866) {
        e.pixels.Stamp(x, y);
        return;
      }
    }
    graph_detail::TextCache::Entry& e = cache.entries[cache.next];
    e.font = nullptr;
    auto draw = [&](int px, int py) {
      Painter recording;
      StrokedText(recording, colour, *font, px, py, vertical, size, cp866);
    };
    if (size > graph_detail::kMaxKeptTextSize ||
        !StrokedTextInside(*font, x, y, vertical, size, cp866) || !e.pixels.Record(x, y, draw)) {
      StrokedText(p, colour, *font, x, y, vertical, size, cp866);
      return;
    }
    cache.next = (cache.next + 1) % cache.entries.size();
    e.font = font;
    e.colour = colour;
    e.size = size;
    e.vertical = vertical;
    e.text.assign(cp866);
    e.pixels.Stamp(x, y);
  } else {
    BitmapText(p, st.colour, x, y, vertical, size, cp866);
  }
}

}  // namespace zm
