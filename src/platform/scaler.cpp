#include "platform/scaler.h"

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
  Scaler::Axis axis;
  axis.start.reserve(out + 1);
  axis.start.push_back(0);
  std::vector<Tap> list;
  for (int i = 0; i < out; ++i) {
    // Output sample i covers [i * big, (i + 1) * big) in units of 1 / out of a repeated sample;
    // repeated sample j covers [j * out, (j + 1) * out). Overlaps are integers, summing to big.
    const int64_t lo = i * big;
    const int64_t hi = lo + big;
    list.clear();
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
    axis.taps.insert(axis.taps.end(), list.begin(), list.end());
    axis.start.push_back(static_cast<uint32_t>(axis.taps.size()));
  }
  axis.taps.shrink_to_fit();
  return axis;
}

// Empties `v` down to no capacity before filling it, so a smaller size gives memory back and
// the old and the new buffer are never held at once.
template <typename T>
void Refill(std::vector<T>& v, size_t n, T value) {
  std::vector<T>().swap(v);
  v.assign(n, value);
}

template <typename T>
size_t Capacity(const std::vector<T>& v) {
  return v.capacity() * sizeof(T);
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
  *begin = bisect([&](int i) { return taps[start[i + 1] - 1].source < first; });
  *end = std::max(*begin, bisect([&](int i) { return taps[start[i]].source <= last; }));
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

void Scaler::Resize(int w, int h, PictureRect picture) {
  w_ = std::max(w, 0);
  h_ = std::max(h, 0);
  rect_ = picture;
  across_ = MakeAxis(kScreenWidth, rect_.w);
  down_ = MakeAxis(kScreenHeight, rect_.h);
  Refill<uint16_t>(rows_, static_cast<size_t>(kScreenHeight) * rect_.w * 3, 0);
  Refill<uint32_t>(pixels_, static_cast<size_t>(w_) * h_, 0xFF000000u);  // the letterbox is black
  valid_ = false;
}

size_t Scaler::BytesHeld() const {
  return Capacity(across_.taps) + Capacity(across_.start) + Capacity(down_.taps) +
         Capacity(down_.start) + Capacity(rows_) + Capacity(pixels_);
}

void Scaler::ScaleRow(const Screen& screen, int y, int x0, int x1) {
  const uint8_t* src = &screen.pixels[y * kScreenWidth];
  uint16_t* dst = &rows_[(static_cast<size_t>(y) * rect_.w + x0) * 3];
  const Tap* taps = across_.taps.data();
  const uint32_t* start = across_.start.data();
  constexpr uint32_t kHalf = 1u << (kWeightBits - 9);
  for (int x = x0; x < x1; ++x, dst += 3) {
    uint32_t r = 0, g = 0, b = 0;
    for (uint32_t t = start[x]; t < start[x + 1]; ++t) {
      const uint32_t rgb = kPalette[src[taps[t].source] & 15];
      r += taps[t].weight * (rgb >> 16 & 0xFF);
      g += taps[t].weight * (rgb >> 8 & 0xFF);
      b += taps[t].weight * (rgb & 0xFF);
    }
    // At most 255 << 8 each, so 16 bits hold them.
    dst[0] = static_cast<uint16_t>((r + kHalf) >> (kWeightBits - 8));
    dst[1] = static_cast<uint16_t>((g + kHalf) >> (kWeightBits - 8));
    dst[2] = static_cast<uint16_t>((b + kHalf) >> (kWeightBits - 8));
  }
}

void Scaler::BlendRow(int y, int x0, int x1) {
  uint32_t* dst = &pixels_[static_cast<size_t>(y + rect_.y) * w_ + rect_.x];
  const Tap* first = &down_.taps[down_.start[y]];
  const Tap* end = &down_.taps[0] + down_.start[y + 1];
  const size_t stride = static_cast<size_t>(rect_.w) * 3;
  if (end - first == 1) {  // the common case away from row seams: a plain copy, rounded
    const uint16_t* s = &rows_[first->source * stride + x0 * 3];
    for (int x = x0; x < x1; ++x, s += 3) {
      dst[x] = 0xFF000000u | uint32_t((s[0] + 128) >> 8) << 16 | uint32_t((s[1] + 128) >> 8) << 8 |
               uint32_t((s[2] + 128) >> 8);
    }
    return;
  }
  constexpr int kShift = kWeightBits + 8;
  constexpr uint64_t kHalf = uint64_t{1} << (kShift - 1);
  for (int x = x0; x < x1; ++x) {
    uint64_t r = 0, g = 0, b = 0;
    for (const Tap* t = first; t != end; ++t) {
      const uint16_t* s = &rows_[t->source * stride + x * 3];
      r += uint64_t{t->weight} * s[0];
      g += uint64_t{t->weight} * s[1];
      b += uint64_t{t->weight} * s[2];
    }
    dst[x] = 0xFF000000u | static_cast<uint32_t>((r + kHalf) >> kShift) << 16 |
             static_cast<uint32_t>((g + kHalf) >> kShift) << 8 |
             static_cast<uint32_t>((b + kHalf) >> kShift);
  }
}

Damage Scaler::Scale(const Screen& screen) {
  if (rect_.w == 0 || rect_.h == 0) return valid_ ? Damage{} : Damage{0, 0, w_, h_};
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
      int l = 0;
      while (l < x0 && now[l] == was[l]) ++l;
      x0 = l;
      int r = kScreenWidth;
      while (r > x1 && now[r - 1] == was[r - 1]) --r;
      x1 = r;
    }
    if (y0 >= y1) return {};
  }
  // The output samples that read those source pixels; nothing outside them can have changed.
  int ox0, ox1, oy0, oy1;
  across_.Reach(x0, x1 - 1, &ox0, &ox1);
  down_.Reach(y0, y1 - 1, &oy0, &oy1);
  for (int y = y0; y < y1; ++y) ScaleRow(screen, y, ox0, ox1);
  for (int y = oy0; y < oy1; ++y) BlendRow(y, ox0, ox1);
  std::memcpy(&last_.pixels[y0 * kScreenWidth], &screen.pixels[y0 * kScreenWidth],
              static_cast<size_t>(y1 - y0) * kScreenWidth);
  const bool whole = !valid_;
  valid_ = true;
  if (whole) return {0, 0, w_, h_};  // the letterbox is new too
  if (ox0 >= ox1 || oy0 >= oy1) return {};
  return {rect_.x + ox0, rect_.y + oy0, ox1 - ox0, oy1 - oy0};
}

std::vector<uint32_t> ScaleToWindow(const Screen& screen, int w, int h) {
  Scaler scaler;
  scaler.Resize(w, h);
  scaler.Scale(screen);
  return scaler.Pixels();
}

std::vector<uint32_t> ScalePicture(const Screen& screen, int w, int h) {
  Scaler scaler;
  scaler.Resize(w, h, {0, 0, std::max(w, 0), std::max(h, 0)});
  scaler.Scale(screen);
  return scaler.Pixels();
}

}  // namespace zm
