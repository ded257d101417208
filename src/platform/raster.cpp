// Lines, outlines, arcs, ellipses, flood fill and saved images on the in-memory screen.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/graph.h"
#include "platform/graph_state.h"

namespace zm {

namespace graph_detail {

// Lines that miss the screen altogether are skipped before the walk, so far-away coordinates
// cost nothing.
void Painter::Line(int x1, int y1, int x2, int y2, int colour) {
  if (std::max(x1, x2) < 0 || std::max(y1, y2) < 0 || std::min(x1, x2) >= kScreenWidth ||
      std::min(y1, y2) >= kScreenHeight) {
    return;
  }
  // Upright and level lines, the board's frame and centre line among them, are one run each.
  if (x1 == x2) {
    const int top = std::max(std::min(y1, y2), 0);
    const int bottom = std::min(std::max(y1, y2), kScreenHeight - 1);
    const auto c = static_cast<uint8_t>(colour & 15);
    uint8_t* px = &screen_.pixels[top * kScreenWidth + x1];
    int n = bottom - top + 1;
    // Four rows a step: the centre line is drawn again with every stack.
    for (; n >= 4; n -= 4, px += 4 * kScreenWidth) {
      px[0] = c;
      px[kScreenWidth] = c;
      px[2 * kScreenWidth] = c;
      px[3 * kScreenWidth] = c;
    }
    for (; n > 0; --n, px += kScreenWidth) *px = c;
    MarkDrawn(x1, top, x1, bottom);
    return;
  }
  if (y1 == y2) {
    const int left = std::max(std::min(x1, x2), 0);
    const int right = std::min(std::max(x1, x2), kScreenWidth - 1);
    FillRow(&screen_.pixels[y1 * kScreenWidth + left], right - left + 1,
            static_cast<uint8_t>(colour & 15));
    MarkDrawn(left, y1, right, y1);
    return;
  }
  int64_t x = x1;
  int64_t y = y1;
  const int64_t dx = std::abs(int64_t{x2} - x1);
  const int64_t dy = -std::abs(int64_t{y2} - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  int64_t err = dx + dy;
  for (;;) {
    Plot(static_cast<int>(x), static_cast<int>(y), colour);
    if (x == x2 && y == y2) break;
    const int64_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

}  // namespace graph_detail

namespace {

using graph_detail::FillSpan;
using graph_detail::Painter;

// The outline of an ellipse, one quadrant, as a run of pixels per row: row dy (0 at the centre,
// ry at the top or bottom) holds the pixels dx = lo[dy] .. hi[dy]. Every other quadrant is its
// mirror, and a filled ellipse is the rows -hi..hi, so outline and fill always agree.
//
// Each column takes the pixel whose midpoint interval the curve passes through, and so does
// each row; the union of the two is the outline. Sampling by columns alone would leave holes
// where the curve is steep, by rows alone where it is flat; together they give a thin,
// 8-connected, symmetric curve whose extreme pixels are exactly (+-rx, 0) and (0, +-ry).
struct Quadrant {
  int rx = 0;
  int ry = 0;
  std::vector<int> lo;
  std::vector<int> hi;

  bool Holds(int dx, int dy) const {
    dx = std::abs(dx);
    dy = std::abs(dy);
    return dy <= ry && dx >= lo[dy] && dx <= hi[dy];
  }
};

class ArcCache;
// The installed graphics' quadrant and arcs (RasterCaches below).
Quadrant& CachedQuadrant();
ArcCache& CachedArcs();

// Far beyond anything the screen can show, and small enough for the 64-bit arithmetic below.
constexpr int kMaxRadius = 16383;

// Traces the quadrant of radii rx, ry into `q`, reusing its storage; nothing to do while the
// radii stay the same: a stack of checkers asks for one ellipse many times in a row.
const Quadrant& TraceQuadrant(Quadrant& q, int rx, int ry) {
  if (!q.lo.empty() && q.rx == rx && q.ry == ry) return q;
  q.rx = rx;
  q.ry = ry;
  q.lo.assign(static_cast<std::size_t>(ry) + 1, rx);
  q.hi.assign(static_cast<std::size_t>(ry) + 1, 0);
  const int64_t a2 = int64_t{rx} * rx;
  const int64_t b2 = int64_t{ry} * ry;
  auto add = [&](int x, int y) {
    q.lo[y] = std::min(q.lo[y], x);
    q.hi[y] = std::max(q.hi[y], x);
  };
  // Column x: the smallest y whose upper midpoint y + 1/2 lies outside the curve, i.e.
  // a2 (2y + 1)^2 > 4 a2 b2 - 4 b2 x^2. y only falls as x grows.
  int y = ry;
  for (int x = 0; x <= rx; ++x) {
    const int64_t limit = 4 * a2 * b2 - 4 * b2 * x * x;
    while (y > 0 && a2 * (2 * y - 1) * (2 * y - 1) > limit) --y;
    add(x, y);
  }
  // Row y, the same rule with the axes exchanged. x only grows as y falls.
  int x = 0;
  for (y = ry; y >= 0; --y) {
    const int64_t limit = 4 * a2 * b2 - 4 * a2 * y * y;
    while (x < rx && !(b2 * (2 * x + 1) * (2 * x + 1) > limit)) ++x;
    add(x, y);
  }
  return q;
}

// The part of a full turn an arc covers, in degrees, start <= angle <= end, end - start < 360.
struct Sweep {
  bool full = false;
  double start = 0;
  double end = 0;

  Sweep(int start_angle, int end_angle) {
    if (end_angle - start_angle >= 360 || start_angle - end_angle >= 360) {
      full = true;
      return;
    }
    int s = start_angle % 360;
    if (s < 0) s += 360;
    int e = end_angle % 360;
    if (e < 0) e += 360;
    if (e < s || (e == s && end_angle != start_angle)) e += 360;
    full = e - s >= 360;
    start = s;
    end = e;
  }

  bool Covers(double degrees) const {
    constexpr double kSlack = 1e-9;
    if (full) return true;
    return (degrees >= start - kSlack && degrees <= end + kSlack) ||
           (degrees + 360 >= start - kSlack && degrees + 360 <= end + kSlack);
  }
};

// The angle of the ellipse point that pixel (dx, dy) from the centre stands for: the angle t
// of (rx cos t, -ry sin t), in degrees 0 <= t < 360, y growing downwards. With these angles
// 0..180 is exactly the upper half and 180..360 the lower half, both including the two
// horizontal extremes, so the halves meet without a hole.
double PixelAngle(int dx, int dy, int rx, int ry) {
  const double t = std::atan2(-double(dy) * std::max(rx, 1), double(dx) * std::max(ry, 1));
  double degrees = t * 180.0 / std::numbers::pi;
  if (degrees < 0) degrees += 360;
  if (degrees >= 360) degrees -= 360;
  return degrees;
}

// Calls plot(dx, dy) for every pixel of the arc, as offsets from the centre: the outline
// pixels whose angle the sweep covers, then the pixel at each end of a partial arc, so an arc
// never stops short of where it was asked to end when the outline pixel there stands a hair
// beyond the angle.
template <typename PlotFn>
void ForEachArcPixel(const Quadrant& q, int start_angle, int end_angle, PlotFn plot) {
  const Sweep sweep(start_angle, end_angle);
  for (int dy = 0; dy <= q.ry; ++dy) {
    for (int dx = q.lo[dy]; dx <= q.hi[dy]; ++dx) {
      // Each mirror image once, also where dx or dy is 0.
      for (int sx = 1; sx >= (dx == 0 ? 1 : -1); sx -= 2) {
        for (int sy = 1; sy >= (dy == 0 ? 1 : -1); sy -= 2) {
          if (!sweep.full && !sweep.Covers(PixelAngle(sx * dx, sy * dy, q.rx, q.ry))) continue;
          plot(sx * dx, sy * dy);
        }
      }
    }
  }
  if (sweep.full) return;
  for (const int angle : {start_angle, end_angle}) {
    const double t = angle * std::numbers::pi / 180.0;
    const int dx = static_cast<int>(std::lround(q.rx * std::cos(t)));
    const int dy = static_cast<int>(std::lround(-q.ry * std::sin(t)));
    if (q.Holds(dx, dy)) plot(dx, dy);
  }
}

// Partial arcs take an arc tangent per pixel to decide which pixels they cover. The board and
// the checkers draw the same few small arcs over and over, so the pixels of the last few are
// kept as offsets from the centre. Entries keep their storage when replaced.
class ArcCache {
 public:
  struct Offset {
    int16_t dx;
    int16_t dy;
    int32_t index;  // dy * kScreenWidth + dx, for arcs that lie wholly on the screen
  };

  const std::vector<Offset>& Find(Quadrant& q, int rx, int ry, int start_angle, int end_angle) {
    for (Entry& e : entries_) {
      if (e.used && e.rx == rx && e.ry == ry && e.start == start_angle && e.end == end_angle) {
        return e.pixels;
      }
    }
    Entry& e = entries_[next_];
    next_ = (next_ + 1) % entries_.size();
    e.used = true;
    e.rx = rx;
    e.ry = ry;
    e.start = start_angle;
    e.end = end_angle;
    e.pixels.clear();
    ForEachArcPixel(TraceQuadrant(q, rx, ry), start_angle, end_angle, [&](int dx, int dy) {
      e.pixels.push_back(
          {static_cast<int16_t>(dx), static_cast<int16_t>(dy), dy * kScreenWidth + dx});
    });
    return e.pixels;
  }

 private:
  struct Entry {
    bool used = false;
    int rx = 0, ry = 0, start = 0, end = 0;
    std::vector<Offset> pixels;
  };
  std::array<Entry, 8> entries_;
  std::size_t next_ = 0;

 public:
  std::size_t Bytes() const {
    std::size_t n = sizeof(*this);
    for (const Entry& e : entries_) n += e.pixels.capacity() * sizeof(Offset);
    return n;
  }
};

// Arcs larger than this, such as the title's rings, are traced afresh each time rather than
// kept.
constexpr int kMaxCachedRadius = 64;

void DrawEllipseArc(int cx, int cy, int start_angle, int end_angle, int rx, int ry) {
  rx = std::abs(rx);
  ry = std::abs(ry);
  Painter p;
  const int colour = p.state().colour;
  if (rx > kMaxRadius || ry > kMaxRadius) return;
  // Entirely off screen: nothing to trace.
  if (int64_t{cx} + rx < 0 || int64_t{cy} + ry < 0 || int64_t{cx} - rx >= kScreenWidth ||
      int64_t{cy} - ry >= kScreenHeight) {
    return;
  }
  auto plot = [&](int dx, int dy) { p.Plot(cx + dx, cy + dy, colour); };
  if (rx > kMaxCachedRadius || ry > kMaxCachedRadius) {
    ForEachArcPixel(TraceQuadrant(CachedQuadrant(), rx, ry), start_angle, end_angle, plot);
    return;
  }
  const std::vector<ArcCache::Offset>& pixels =
      CachedArcs().Find(CachedQuadrant(), rx, ry, start_angle, end_angle);
  if (cx - rx >= 0 && cy - ry >= 0 && cx + rx < kScreenWidth && cy + ry < kScreenHeight) {
    // Every pixel lies on the screen: no clipping.
    uint8_t* centre = &p.screen().pixels[cy * kScreenWidth + cx];
    for (const ArcCache::Offset& o : pixels) centre[o.index] = static_cast<uint8_t>(colour & 15);
    if (!pixels.empty()) p.MarkDrawn(cx - rx, cy - ry, cx + rx, cy + ry);
    return;
  }
  for (const ArcCache::Offset& o : pixels) plot(o.dx, o.dy);
}

// The pixel aspect ratio of the 640 x 350 screen on a 4:3 monitor, as the vertical radius of a
// circle of horizontal radius `radius`, rounded: radius 17 gives 13.
int AspectRadius(int radius) {
  const int r = std::abs(radius);
  return static_cast<int>((int64_t{r} * 775 + 500) / 1000);
}

// Image buffers: width and height as 16-bit values, then the pixels row after row, one byte
// each.
constexpr std::size_t kImageHeader = 4;

void NormaliseCorners(int& x1, int& y1, int& x2, int& y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
}

}  // namespace

void Line(int x1, int y1, int x2, int y2) {
  Painter p;
  p.Line(x1, y1, x2, y2, p.state().colour);
}

void Rectangle(int x1, int y1, int x2, int y2) {
  Painter p;
  const int colour = p.state().colour;
  p.Line(x1, y1, x2, y1, colour);
  p.Line(x2, y1, x2, y2, colour);
  p.Line(x2, y2, x1, y2, colour);
  p.Line(x1, y2, x1, y1, colour);
}

void Arc(int x, int y, int start_angle, int end_angle, int radius) {
  DrawEllipseArc(x, y, start_angle, end_angle, radius, AspectRadius(radius));
}

void Ellipse(int x, int y, int start_angle, int end_angle, int x_radius, int y_radius) {
  DrawEllipseArc(x, y, start_angle, end_angle, x_radius, y_radius);
}

void FillEllipse(int x, int y, int x_radius, int y_radius) {
  const int rx = std::abs(x_radius);
  const int ry = std::abs(y_radius);
  Painter p;
  if (rx > kMaxRadius || ry > kMaxRadius) return;
  if (int64_t{x} + rx < 0 || int64_t{y} + ry < 0 || int64_t{x} - rx >= kScreenWidth ||
      int64_t{y} - ry >= kScreenHeight) {
    return;
  }
  const Quadrant& q = TraceQuadrant(CachedQuadrant(), rx, ry);
  for (int dy = -ry; dy <= ry; ++dy) {
    const int half = q.hi[std::abs(dy)];
    p.Span(x - half, x + half, y + dy);
  }
}

namespace {

struct Seed {
  int16_t x;
  int16_t y;
};

// The pixels a fill has taken, one bit each. A fill clears the rows it marked before it
// returns, so the next one starts from a clear set without wiping the whole screen's worth.
class FilledSet {
 public:
  bool Has(int x, int y) const { return (bits_[y * kWordsPerRow + x / 64] >> (x % 64)) & 1; }
  void AddRun(int x1, int x2, int y) {
    for (int i = x1; i <= x2; ++i) bits_[y * kWordsPerRow + i / 64] |= uint64_t{1} << (i % 64);
  }
  void ClearRows(int top, int bottom) {
    std::fill(bits_.begin() + top * kWordsPerRow, bits_.begin() + (bottom + 1) * kWordsPerRow, 0);
  }

 private:
  static constexpr int kWordsPerRow = kScreenWidth / 64;
  static_assert(kScreenWidth % 64 == 0);
  std::array<uint64_t, kWordsPerRow * kScreenHeight> bits_{};
};

// The fill's loop. When the fill paints every pixel in the border colour itself (a solid fill
// in that colour), each pixel it takes closes behind it, so its colour alone tells whether it
// is still open and no set of taken pixels is needed.
// A run a fill took: row y, pixels left..right.
struct Span {
  int16_t y;
  int16_t left;
  int16_t right;
};

// `filled` (needed only where the fill does not close itself) and `stack` are the caller's
// storage, kept between fills.
template <bool kSelfClosing>
void ScanFill(FilledSet* filled, std::vector<Seed>& stack, Painter& p, int x, int y, uint8_t border,
              std::vector<Span>* taken = nullptr, std::vector<uint8_t>* was = nullptr) {
  Screen& s = p.screen();
  // Pixel x of row y, whose pixels start at `row`.
  auto open = [&](const uint8_t* row, int px, int py) {
    if (row[px] == border) return false;
    if constexpr (kSelfClosing) {
      return true;
    } else {
      return !filled->Has(px, py);
    }
  };
  auto row_of = [&](int py) { return &s.pixels[py * kScreenWidth]; };
  int top = y;
  int bottom = y;

  stack.clear();
  stack.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
  while (!stack.empty()) {
    const Seed seed = stack.back();
    stack.pop_back();
    const int sy = seed.y;
    const uint8_t* row = row_of(sy);
    if (!open(row, seed.x, sy)) continue;
    int left = seed.x;
    while (left > 0 && open(row, left - 1, sy)) --left;
    int right = seed.x;
    while (right < kScreenWidth - 1 && open(row, right + 1, sy)) ++right;
    if constexpr (!kSelfClosing) {
      filled->AddRun(left, right, sy);
      top = std::min(top, sy);
      bottom = std::max(bottom, sy);
    }
    if (taken) {
      taken->push_back(
          {static_cast<int16_t>(sy), static_cast<int16_t>(left), static_cast<int16_t>(right)});
      was->insert(was->end(), row + left, row + right + 1);
    }
    FillSpan(p.state(), s, left, right, sy);
    p.MarkDrawn(left, sy, right, sy);
    for (const int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= kScreenHeight) continue;
      const uint8_t* next = row_of(ny);
      bool in_run = false;
      for (int i = left; i <= right; ++i) {
        const bool o = open(next, i, ny);
        if (o && !in_run) stack.push_back({static_cast<int16_t>(i), static_cast<int16_t>(ny)});
        in_run = o;
      }
    }
  }
  if constexpr (!kSelfClosing) filled->ClearRows(top, bottom);
}

// The game erases a stack with the same fill from the same seed over the same pixels again and
// again. A fill reads only the pixels it takes and their four neighbours, so where every pixel
// of its extent and the ring around it is as it was for a fill kept here, from the same seed,
// in the same border colour and style, it takes the same pixels: the kept result is copied.
// Only fills that paint in their border colour are kept (one colour, no pattern).
class KnownFills {
 public:
  // True when a kept fill matched and was copied onto the screen.
  bool Apply(Painter& p, int x, int y, uint8_t border) {
    for (const Entry& e : entries_) {
      if (!e.used || e.x != x || e.y != y || e.border != border || !Matches(e, p.screen())) {
        continue;
      }
      const int w = e.right - e.left + 1;
      for (int row = e.top; row <= e.bottom; ++row) {
        std::memcpy(&p.screen().pixels[row * kScreenWidth + e.left],
                    &e.after[static_cast<std::size_t>((row - e.top) * w)],
                    static_cast<std::size_t>(w));
      }
      p.MarkDrawn(e.left, e.top, e.right, e.bottom);
      return true;
    }
    return false;
  }

  // Keeps a fill just done: the runs it took, with what they held before. Only fills whose
  // extent with its ring is at most kMaxPixels are kept: a stack's erase is some 500 pixels.
  void Keep(const Screen& s, int x, int y, uint8_t border, const std::vector<Span>& taken,
            const std::vector<uint8_t>& was) {
    if (taken.empty()) return;
    int left = kScreenWidth, top = kScreenHeight, right = -1, bottom = -1;
    for (const Span& sp : taken) {
      left = std::min<int>(left, sp.left - 1);
      right = std::max<int>(right, sp.right + 1);
      top = std::min<int>(top, sp.y - 1);
      bottom = std::max<int>(bottom, sp.y + 1);
    }
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, kScreenWidth - 1);
    bottom = std::min(bottom, kScreenHeight - 1);
    if ((right - left + 1) * (bottom - top + 1) > kMaxPixels) return;
    Entry& e = entries_[next_];
    next_ = (next_ + 1) % entries_.size();
    e.used = true;
    e.x = x;
    e.y = y;
    e.border = border;
    e.left = left, e.top = top, e.right = right, e.bottom = bottom;
    const int w = e.right - e.left + 1;
    const std::size_t size = static_cast<std::size_t>(w * (e.bottom - e.top + 1));
    e.after.resize(size);
    for (int row = e.top; row <= e.bottom; ++row) {
      std::memcpy(&e.after[static_cast<std::size_t>((row - e.top) * w)],
                  &s.pixels[row * kScreenWidth + e.left], static_cast<std::size_t>(w));
    }
    e.before = e.after;
    std::size_t at = 0;
    for (const Span& sp : taken) {
      const int n = sp.right - sp.left + 1;
      std::memcpy(&e.before[static_cast<std::size_t>((sp.y - e.top) * w + sp.left - e.left)],
                  &was[at], static_cast<std::size_t>(n));
      at += static_cast<std::size_t>(n);
    }
  }

 private:
  static constexpr int kMaxPixels = 64 * 64;
  struct Entry {
    bool used = false;
    int x = 0, y = 0;
    uint8_t border = 0;
    int left = 0, top = 0, right = 0, bottom = 0;  // the fill's extent and the ring around it
    std::vector<uint8_t> before;
    std::vector<uint8_t> after;
  };

  static bool Matches(const Entry& e, const Screen& s) {
    const int w = e.right - e.left + 1;
    for (int row = e.top; row <= e.bottom; ++row) {
      if (std::memcmp(&e.before[static_cast<std::size_t>((row - e.top) * w)],
                      &s.pixels[row * kScreenWidth + e.left], static_cast<std::size_t>(w)) != 0) {
        return false;
      }
    }
    return true;
  }

  std::array<Entry, 64> entries_;
  std::size_t next_ = 0;

 public:
  std::size_t Bytes() const {
    std::size_t n = sizeof(*this);
    for (const Entry& e : entries_) n += e.before.capacity() + e.after.capacity();
    return n;
  }
};

}  // namespace

namespace graph_detail {

// The raster operations' caches of one Graphics. Each is kept because it pays for itself on
// the game's drawing; what each holds is bounded (see Footprint).
struct RasterCaches {
  Quadrant quadrant;
  ArcCache arcs;
  // Only fills that do not close themselves need it; the game makes none.
  std::unique_ptr<FilledSet> filled;
  // The fill's seeds, and what the last self-closing fill took and what its pixels held, for
  // KnownFills: kept between fills up to kKeptBytes each, so the game's fills allocate nothing.
  std::vector<Seed> seeds;
  std::vector<Span> taken;
  std::vector<uint8_t> was;
  KnownFills known;

  static constexpr std::size_t kKeptBytes = 16 * 1024;
  template <typename T>
  static void Bound(std::vector<T>& v) {
    if (v.capacity() * sizeof(T) > kKeptBytes) std::vector<T>().swap(v);
  }
};

void CacheDeleter::operator()(RasterCaches* caches) const { delete caches; }

RasterCaches& Caches() {
  auto& caches = Ctx().raster;
  if (!caches) caches.reset(new RasterCaches);
  return *caches;
}

void AddRasterFootprint(const Context& c, Footprint& out) {
  if (!c.raster) return;
  const RasterCaches& r = *c.raster;
  out.emplace_back(
      "ellipse quadrant",
      sizeof(Quadrant) + (r.quadrant.lo.capacity() + r.quadrant.hi.capacity()) * sizeof(int));
  out.emplace_back("arc pixels", r.arcs.Bytes());
  out.emplace_back("fill's taken pixels", r.filled ? sizeof(FilledSet) : 0);
  out.emplace_back("fill's seeds", r.seeds.capacity() * sizeof(Seed));
  out.emplace_back("known fills", r.known.Bytes());
  out.emplace_back("fill's record",
                   r.taken.capacity() * sizeof(Span) + r.was.capacity() * sizeof(uint8_t));
}

}  // namespace graph_detail

namespace {

Quadrant& CachedQuadrant() { return graph_detail::Caches().quadrant; }
ArcCache& CachedArcs() { return graph_detail::Caches().arcs; }

}  // namespace

// A scanline seed fill: fill the run of the seed's row, then look for runs in the rows above
// and below it; each run is filled once. The region is the 4-connected set of pixels that are
// not of the border colour, as they were before the fill: a thin 8-connected outline (a line,
// an arc) therefore holds the fill. A pattern may paint pixels in the border colour, so the
// pixels already filled are remembered apart from their colour.
void FloodFill(int x, int y, int border) {
  if (!Screen::Inside(x, y)) return;
  border &= 15;
  Painter p;
  if (p.screen().At(x, y) == border) return;
  graph_detail::RasterCaches& caches = graph_detail::Caches();
  if (graph_detail::FillPaintsOnly(border)) {
    const auto b = static_cast<uint8_t>(border);
    if (caches.known.Apply(p, x, y, b)) return;
    caches.taken.clear();
    caches.was.clear();
    ScanFill<true>(nullptr, caches.seeds, p, x, y, b, &caches.taken, &caches.was);
    caches.known.Keep(p.screen(), x, y, b, caches.taken, caches.was);
    graph_detail::RasterCaches::Bound(caches.taken);
    graph_detail::RasterCaches::Bound(caches.was);
  } else {
    if (!caches.filled) caches.filled = std::make_unique<FilledSet>();
    ScanFill<false>(caches.filled.get(), caches.seeds, p, x, y, static_cast<uint8_t>(border));
  }
  graph_detail::RasterCaches::Bound(caches.seeds);
}

std::size_t ImageSize(int x1, int y1, int x2, int y2) {
  NormaliseCorners(x1, y1, x2, y2);
  const std::size_t w = static_cast<std::size_t>(int64_t{x2} - x1 + 1);
  const std::size_t h = static_cast<std::size_t>(int64_t{y2} - y1 + 1);
  return kImageHeader + w * h;
}

// Pixels of the rectangle that lie off the screen are saved as black. A side longer than the
// header can hold (65535) is cut short; ImageSize still gives room for the whole rectangle.
void GetImage(int x1, int y1, int x2, int y2, void* buffer) {
  NormaliseCorners(x1, y1, x2, y2);
  const int w = static_cast<int>(std::min<int64_t>(int64_t{x2} - x1 + 1, 0xFFFF));
  const int h = static_cast<int>(std::min<int64_t>(int64_t{y2} - y1 + 1, 0xFFFF));
  auto* out = static_cast<uint8_t*>(buffer);
  const std::array<uint8_t, kImageHeader> header = {
      static_cast<uint8_t>(w & 0xFF), static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(h & 0xFF),
      static_cast<uint8_t>(h >> 8)};
  std::memcpy(out, header.data(), header.size());
  out += kImageHeader;
  const Screen& s = TheScreen();
  // The columns of the rectangle that lie on the screen, as offsets into a row of it.
  const int64_t from = std::clamp<int64_t>(-int64_t{x1}, 0, w);
  const int64_t to = std::clamp<int64_t>(int64_t{kScreenWidth} - x1, from, w);
  for (int row = 0; row < h; ++row, out += w) {
    const int64_t py = int64_t{y1} + row;
    if (py < 0 || py >= kScreenHeight || from == to) {
      std::memset(out, 0, static_cast<std::size_t>(w));
      continue;
    }
    std::memset(out, 0, static_cast<std::size_t>(from));
    std::memcpy(out + from, &s.pixels[py * kScreenWidth + x1 + from],
                static_cast<std::size_t>(to - from));
    std::memset(out + to, 0, static_cast<std::size_t>(w - to));
  }
}

void PutImage(int x, int y, const void* buffer) {
  const auto* in = static_cast<const uint8_t*>(buffer);
  const int w = in[0] | (in[1] << 8);
  const int h = in[2] | (in[3] << 8);
  in += kImageHeader;
  Painter p;
  for (int row = 0; row < h; ++row) {
    const int64_t py = int64_t{y} + row;
    if (py < 0 || py >= kScreenHeight) continue;
    const int64_t from = std::max<int64_t>(0, -int64_t{x});
    const int64_t to = std::min<int64_t>(w, int64_t{kScreenWidth} - x);
    if (from >= to) continue;
    std::memcpy(&p.screen().pixels[py * kScreenWidth + x + from], in + row * w + from,
                static_cast<std::size_t>(to - from));
    p.MarkDrawn(static_cast<int>(x + from), static_cast<int>(py), static_cast<int>(x + to - 1),
                static_cast<int>(py));
  }
}

}  // namespace zm
