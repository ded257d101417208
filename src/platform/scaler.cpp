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
std::vector<std::vector<Tap>> AxisTaps(int in, int out) {
  const int factor = std::max(1, out / in);
  const int64_t big = int64_t{in} * factor;  // length of the repeated line
  std::vector<std::vector<Tap>> taps(out);
  for (int i = 0; i < out; ++i) {
    // Output sample i covers [i * big, (i + 1) * big) in units of 1 / out of a repeated sample;
    // repeated sample j covers [j * out, (j + 1) * out). Overlaps are integers, summing to big.
    const int64_t lo = i * big;
    const int64_t hi = lo + big;
    std::vector<Tap>& list = taps[i];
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
  }
  return taps;
}

}  // namespace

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
  xtaps_ = AxisTaps(kScreenWidth, rect_.w);
  ytaps_ = AxisTaps(kScreenHeight, rect_.h);
  rows_.assign(static_cast<size_t>(kScreenHeight) * rect_.w * 3, 0);
  pixels_.assign(static_cast<size_t>(w_) * h_, 0xFF000000u);  // the letterbox stays black
  valid_ = false;
}

void Scaler::ScaleRow(const Screen& screen, int y) {
  const uint8_t* src = &screen.pixels[y * kScreenWidth];
  uint32_t* dst = &rows_[static_cast<size_t>(y) * rect_.w * 3];
  constexpr uint32_t kHalf = 1u << (kWeightBits - 9);
  for (int x = 0; x < rect_.w; ++x) {
    uint32_t r = 0, g = 0, b = 0;
    for (const Tap& t : xtaps_[x]) {
      const uint32_t rgb = kPalette[src[t.source] & 15];
      r += t.weight * (rgb >> 16 & 0xFF);
      g += t.weight * (rgb >> 8 & 0xFF);
      b += t.weight * (rgb & 0xFF);
    }
    dst[3 * x] = (r + kHalf) >> (kWeightBits - 8);
    dst[3 * x + 1] = (g + kHalf) >> (kWeightBits - 8);
    dst[3 * x + 2] = (b + kHalf) >> (kWeightBits - 8);
  }
}

void Scaler::BlendRow(int out_y) {
  uint32_t* dst = &pixels_[static_cast<size_t>(out_y + rect_.y) * w_ + rect_.x];
  const std::vector<Tap>& taps = ytaps_[out_y];
  constexpr int kShift = kWeightBits + 8;
  constexpr uint64_t kHalf = uint64_t{1} << (kShift - 1);
  if (taps.size() == 1) {  // the common case away from row seams: a plain copy, rounded
    const uint32_t* s = &rows_[static_cast<size_t>(taps[0].source) * rect_.w * 3];
    for (int x = 0; x < rect_.w; ++x, s += 3) {
      dst[x] =
          0xFF000000u | ((s[0] + 128) >> 8) << 16 | ((s[1] + 128) >> 8) << 8 | ((s[2] + 128) >> 8);
    }
    return;
  }
  for (int x = 0; x < rect_.w; ++x) {
    uint64_t r = 0, g = 0, b = 0;
    for (const Tap& t : taps) {
      const uint32_t* s = &rows_[(static_cast<size_t>(t.source) * rect_.w + x) * 3];
      r += uint64_t{t.weight} * s[0];
      g += uint64_t{t.weight} * s[1];
      b += uint64_t{t.weight} * s[2];
    }
    dst[x] = 0xFF000000u | static_cast<uint32_t>((r + kHalf) >> kShift) << 16 |
             static_cast<uint32_t>((g + kHalf) >> kShift) << 8 |
             static_cast<uint32_t>((b + kHalf) >> kShift);
  }
}

Damage Scaler::Scale(const Screen& screen) {
  if (rect_.w == 0 || rect_.h == 0) return valid_ ? Damage{} : Damage{0, 0, w_, h_};
  // The source rows that differ from the last picture.
  int first = 0, last = kScreenHeight - 1;
  if (valid_) {
    const auto row = [&](const Screen& s, int y) { return &s.pixels[y * kScreenWidth]; };
    while (first <= last && std::memcmp(row(screen, first), row(last_, first), kScreenWidth) == 0)
      ++first;
    while (last >= first && std::memcmp(row(screen, last), row(last_, last), kScreenWidth) == 0)
      --last;
    if (first > last) return {};
  }
  for (int y = first; y <= last; ++y) ScaleRow(screen, y);
  int band_first = h_, band_last = -1;
  for (int y = 0; y < rect_.h; ++y) {
    const std::vector<Tap>& taps = ytaps_[y];
    if (taps.back().source < first || taps.front().source > last) continue;
    BlendRow(y);
    band_first = std::min(band_first, y + rect_.y);
    band_last = y + rect_.y;
  }
  const bool whole = !valid_;
  last_ = screen;
  valid_ = true;
  if (whole) return {0, 0, w_, h_};  // the letterbox is new too
  return {0, band_first, w_, band_last - band_first + 1};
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
