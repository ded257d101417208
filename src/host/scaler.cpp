#include "host/scaler.h"

#include <algorithm>
#include <cstring>

namespace zm {

namespace {

using Tap = Scaler::Tap;

// Weights are fixed point with this many fraction bits; each output sample's weights add up to
// exactly 1 << kWeightBits, so a sample covered by one source pixel copies it unchanged.
constexpr int kWeightBits = 16;
constexpr uint32_t kOne = 1u << kWeightBits;

// For each of `out` output samples along one axis, the source pixels it covers and by how much.
// The source of `in` pixels is first repeated `factor` times (nearest neighbour); the repeated
// line of in * factor samples is then averaged by area onto the output.
Scaler::Axis MakeAxis(int in, int out) {
  const int factor = std::max(1, out / in);
  const int64_t big = int64_t{in} * factor;  // length of the repeated line
  std::vector<std::vector<Tap>> lists(out);  // only while building
  size_t per = 1;
  for (int i = 0; i < out; ++i) {
    // Output sample i covers [i * big, (i + 1) * big) in units of 1 / out of a repeated sample;
    // repeated sample j covers [j * out, (j + 1) * out). Overlaps are integers, summing to big.
    const int64_t lo = i * big;
    const int64_t hi = lo + big;
    std::vector<Tap>& list = lists[i];
    for (int64_t j = lo / out; j * out < hi; ++j) {
      const int64_t overlap = std::min(hi, (j + 1) * out) - std::max(lo, j * out);
      const int source = static_cast<int>(j / factor);
      const uint32_t weight = static_cast<uint32_t>((overlap * kOne + big / 2) / big);
      if (!list.empty() && list.back().source == source) {
        list.back().weight += weight;
      } else {
        list.push_back({source, weight});
      }
    }
    // Rounding may leave the sum a little off one; the largest tap takes up the difference.
    uint32_t sum = 0;
    for (const Tap& t : list) sum += t.weight;
    auto largest = std::max_element(list.begin(), list.end(),
                                    [](const Tap& a, const Tap& b) { return a.weight < b.weight; });
    largest->weight = largest->weight + kOne - sum;
    // A sliver below rounding contributes nothing; dropping it keeps the blend loops short.
    std::erase_if(list, [](const Tap& t) { return t.weight == 0; });
    per = std::max(per, list.size());
  }
  Scaler::Axis axis;
  axis.per = static_cast<int>(per);
  axis.taps.reserve(static_cast<size_t>(out) * per);
  for (std::vector<Tap>& list : lists) {
    list.resize(per, {list.back().source, 0});
    axis.taps.insert(axis.taps.end(), list.begin(), list.end());
  }
  return axis;
}

// One source row (palette indices) scaled across into red, green and blue rows of 8.8 fixed
// point, `w` apart, output columns [x0, x1). `Per` is the axis's taps per sample, or 0 for any.
template <int Per>
void ScaleAcross(const uint8_t* src, const Scaler::Axis& axis, const Scaler::Channels& colours,
                 int x0, int x1, uint16_t* dst, size_t w) {
  const int per = Per != 0 ? Per : axis.per;
  const Tap* tap = &axis.taps[static_cast<size_t>(x0) * per];
  constexpr uint32_t kHalf = 1u << (kWeightBits - 9);
  if constexpr (Per == 2) {
    // w0 * a + w1 * b with w1 = 1 - w0, as one product per channel; the same sums exactly.
    for (int x = x0; x < x1; ++x, tap += 2) {
      const uint8_t c0 = src[tap[0].source] & 15, c1 = src[tap[1].source] & 15;
      if (c0 == c1) {  // inside a run of one colour, as most samples are: that colour exactly
        dst[x] = static_cast<uint16_t>(colours.r[c0] << 8);
        dst[w + x] = static_cast<uint16_t>(colours.g[c0] << 8);
        dst[2 * w + x] = static_cast<uint16_t>(colours.b[c0] << 8);
        continue;
      }
      const int32_t w0 = static_cast<int32_t>(tap[0].weight);
      const auto mix = [&](const uint32_t* channel) {
        const int32_t a = static_cast<int32_t>(channel[c0]), b = static_cast<int32_t>(channel[c1]);
        return static_cast<uint16_t>(((b << kWeightBits) + w0 * (a - b) + kHalf) >>
                                     (kWeightBits - 8));
      };
      dst[x] = mix(colours.r);
      dst[w + x] = mix(colours.g);
      dst[2 * w + x] = mix(colours.b);
    }
    return;
  }
  for (int x = x0; x < x1; ++x) {
    uint32_t r = kHalf, g = kHalf, b = kHalf;
    for (int k = 0; k < per; ++k, ++tap) {
      const uint8_t c = src[tap->source] & 15;
      r += tap->weight * colours.r[c];
      g += tap->weight * colours.g[c];
      b += tap->weight * colours.b[c];
    }
    // At most 255 << 8 each, so 16 bits hold them.
    dst[x] = static_cast<uint16_t>(r >> (kWeightBits - 8));
    dst[w + x] = static_cast<uint16_t>(g >> (kWeightBits - 8));
    dst[2 * w + x] = static_cast<uint16_t>(b >> (kWeightBits - 8));
  }
}

// One window row, columns [x0, x1), from its `per` taps and their source rows scaled across,
// `rows[k]` for `taps[k]`; `w` is the length of one channel's row. Channels in rows of their
// own keep these loops free of strides, so the compiler can do several pixels at once.
template <int Per>
void BlendDown(const uint16_t* const* rows, size_t w, const Tap* taps, int per, int x0, int x1,
               uint32_t* dst) {
  if constexpr (Per != 0) per = Per;
  if (taps[0].weight == kOne) {  // the common case away from row seams: a plain copy, rounded
    const uint16_t* s = rows[0];
    for (int x = x0; x < x1; ++x) {
      dst[x] = 0xFF000000u | uint32_t((s[x] + 128) >> 8) << 16 |
               uint32_t((s[w + x] + 128) >> 8) << 8 | uint32_t((s[2 * w + x] + 128) >> 8);
    }
    return;
  }
  constexpr int kShift = kWeightBits + 8;
  // Weights add up to 1 << 16 and samples are below 1 << 16: 32 bits hold the sums.
  constexpr uint32_t kHalf = 1u << (kShift - 1);
  if constexpr (Per == 2) {
    const uint16_t* s0 = rows[0];
    const uint16_t* s1 = rows[1];
    const uint32_t w0 = taps[0].weight, w1 = taps[1].weight;
    for (int x = x0; x < x1; ++x) {
      const uint32_t r = (w0 * s0[x] + w1 * s1[x] + kHalf) >> kShift;
      const uint32_t g = (w0 * s0[w + x] + w1 * s1[w + x] + kHalf) >> kShift;
      const uint32_t b = (w0 * s0[2 * w + x] + w1 * s1[2 * w + x] + kHalf) >> kShift;
      dst[x] = 0xFF000000u | r << 16 | g << 8 | b;
    }
    return;
  }
  for (int x = x0; x < x1; ++x) {
    uint32_t r = kHalf, g = kHalf, b = kHalf;
    for (int k = 0; k < per; ++k) {
      const uint16_t* s = rows[k] + x;
      r += taps[k].weight * s[0];
      g += taps[k].weight * s[w];
      b += taps[k].weight * s[2 * w];
    }
    dst[x] = 0xFF000000u | (r >> kShift) << 16 | (g >> kShift) << 8 | (b >> kShift);
  }
}

// The first column below `limit` where two rows differ, or `limit`; eight at a time.
int FirstDifference(const uint8_t* a, const uint8_t* b, int limit) {
  int x = 0;
  for (uint64_t u, v; x + 8 <= limit; x += 8) {
    std::memcpy(&u, a + x, 8);
    std::memcpy(&v, b + x, 8);
    if (u != v) break;
  }
  while (x < limit && a[x] == b[x]) ++x;
  return x;
}

// One past the last column at or above `limit` where two rows differ, or `limit`.
int LastDifference(const uint8_t* a, const uint8_t* b, int limit) {
  int x = kScreenWidth;
  for (uint64_t u, v; x - 8 >= limit; x -= 8) {
    std::memcpy(&u, a + x - 8, 8);
    std::memcpy(&v, b + x - 8, 8);
    if (u != v) break;
  }
  while (x > limit && a[x - 1] == b[x - 1]) --x;
  return x;
}

// Empties `v` down to no capacity before filling it, so a smaller size gives memory back and
// the old and the new buffer are never held at once.
template <typename T>
void Refill(std::vector<T>& v, size_t n, T value) {
  std::vector<T>().swap(v);
  v.assign(n, value);
}

}  // namespace

void Scaler::Axis::Reach(int first, int last, int* begin, int* end) const {
  // Both the first and the last source of a sample grow from one sample to the next, so each
  // bound is found by bisection.
  const auto bisect = [this](auto before) {
    int lo = 0, hi = Samples();
    while (lo < hi) {
      const int mid = lo + (hi - lo) / 2;
      if (before(mid)) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    return lo;
  };
  const auto tap = [this](int i, int k) { return taps[static_cast<size_t>(i) * per + k]; };
  *begin = bisect([&](int i) { return tap(i, per - 1).source < first; });
  *end = std::max(*begin, bisect([&](int i) { return tap(i, 0).source <= last; }));
}

PictureRect PictureRectIn(int w, int h) {
  if (w <= 0 || h <= 0) return {0, 0, 0, 0};
  int pw, ph;
  if (int64_t{w} * 3 >= int64_t{h} * 4) {  // wider than 4:3: bars left and right
    ph = h;
    pw = std::min(w, static_cast<int>((int64_t{h} * 4 + 1) / 3));
  } else {
    pw = w;
    ph = std::min(h, static_cast<int>((int64_t{w} * 3 + 2) / 4));
  }
  return {(w - pw) / 2, (h - ph) / 2, pw, ph};
}

void Scaler::Resize(int w, int h, PictureRect picture, uint32_t* canvas) {
  w_ = std::max(w, 0);
  h_ = std::max(h, 0);
  rect_ = picture;
  across_ = MakeAxis(kScreenWidth, rect_.w);
  down_ = MakeAxis(kScreenHeight, rect_.h);
  Refill<uint16_t>(rows_, static_cast<size_t>(down_.per) * rect_.w * 3, 0);
  Refill<const uint16_t*>(taps_rows_, static_cast<size_t>(down_.per), nullptr);
  const size_t n = static_cast<size_t>(w_) * h_;
  canvas_ = canvas;
  Refill<uint32_t>(pixels_, canvas_ != nullptr ? 0 : n, 0xFF000000u);  // the letterbox is black
  if (canvas_ != nullptr) std::fill_n(canvas_, n, 0xFF000000u);
  valid_ = false;
}

void Scaler::ScaleRow(const Screen& screen, int y, int x0, int x1) {
  const uint8_t* src = &screen.pixels[y * kScreenWidth];
  const size_t w = rect_.w;
  uint16_t* dst = Row(y);
  switch (across_.per) {  // one or two taps whenever the picture is at least 640 wide
    case 1:
      return ScaleAcross<1>(src, across_, channels_, x0, x1, dst, w);
    case 2:
      return ScaleAcross<2>(src, across_, channels_, x0, x1, dst, w);
    default:
      return ScaleAcross<0>(src, across_, channels_, x0, x1, dst, w);
  }
}

void Scaler::BlendRow(int y, int x0, int x1) {
  uint32_t* dst = (canvas_ != nullptr ? canvas_ : pixels_.data()) +
                  static_cast<size_t>(y + rect_.y) * w_ + rect_.x;
  const Tap* taps = &down_.taps[static_cast<size_t>(y) * down_.per];
  const size_t w = rect_.w;
  for (int k = 0; k < down_.per; ++k) taps_rows_[k] = Row(taps[k].source);
  switch (down_.per) {  // the same down
    case 1:
      return BlendDown<1>(taps_rows_.data(), w, taps, 1, x0, x1, dst);
    case 2:
      return BlendDown<2>(taps_rows_.data(), w, taps, 2, x0, x1, dst);
    default:
      return BlendDown<0>(taps_rows_.data(), w, taps, down_.per, x0, x1, dst);
  }
}

Scaler::Channels Scaler::Split(const std::array<uint32_t, kColours>& colours) {
  Channels c{};
  for (int i = 0; i < kColours; ++i) {
    c.r[i] = colours[i] >> 16 & 0xFF;
    c.g[i] = colours[i] >> 8 & 0xFF;
    c.b[i] = colours[i] & 0xFF;
  }
  return c;
}

void Scaler::SetColours(const std::array<uint32_t, kColours>& colours) {
  channels_ = Split(colours);
  valid_ = false;
}

Damage Scaler::Scale(const Screen& screen) {
  if (rect_.w == 0 || rect_.h == 0) {
    if (&screen != &last_) last_ = screen;  // for a Rescale once there is a window
    return valid_ ? Damage{} : Damage{0, 0, w_, h_};
  }
  // The source rectangle [x0, x1) x [y0, y1) that holds every pixel differing from last time.
  int x0 = 0, x1 = kScreenWidth, y0 = 0, y1 = kScreenHeight;
  if (valid_) {
    x0 = kScreenWidth, x1 = 0, y0 = kScreenHeight, y1 = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
      const uint8_t* now = &screen.pixels[y * kScreenWidth];
      const uint8_t* was = &last_.pixels[y * kScreenWidth];
      if (std::memcmp(now, was, kScreenWidth) == 0) continue;
      y0 = std::min(y0, y);
      y1 = y + 1;
      // Only columns beyond those already known to differ need looking at.
      x0 = FirstDifference(now, was, x0);
      x1 = LastDifference(now, was, x1);
    }
    if (y0 >= y1) return {};
  }
  // The output samples that read those source pixels; nothing outside them can have changed.
  int ox0, ox1, oy0, oy1;
  across_.Reach(x0, x1 - 1, &ox0, &ox1);
  down_.Reach(y0, y1 - 1, &oy0, &oy1);
  // Each picture row scales across the source rows it reads that no row before it read. Those
  // outside [y0, y1) are the same in `screen` as last time, so the window around the change
  // comes out as it was.
  int scaled = 0;  // source rows below this one are in rows_ already, or no longer needed
  for (int y = oy0; y < oy1; ++y) {
    const Tap* taps = &down_.taps[static_cast<size_t>(y) * down_.per];
    const int last = taps[down_.per - 1].source;
    for (int row = std::max(scaled, taps[0].source); row <= last; ++row) {
      ScaleRow(screen, row, ox0, ox1);
    }
    scaled = std::max(scaled, last + 1);
    BlendRow(y, ox0, ox1);
  }
  if (&screen != &last_) {
    std::memcpy(&last_.pixels[y0 * kScreenWidth], &screen.pixels[y0 * kScreenWidth],
                static_cast<size_t>(y1 - y0) * kScreenWidth);
  }
  const bool whole = !valid_;
  valid_ = true;
  if (whole) return {0, 0, w_, h_};  // the letterbox is new too
  if (ox0 >= ox1 || oy0 >= oy1) return {};
  return {rect_.x + ox0, rect_.y + oy0, ox1 - ox0, oy1 - oy0};
}

}  // namespace zm
