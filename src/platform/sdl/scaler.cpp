#include "platform/sdl/scaler.h"

#include <algorithm>

namespace zm {

namespace {

// Weights are fixed point with this many fraction bits; each output sample's weights add up to
// exactly 1 << kWeightBits, so a sample covered by one source pixel copies it unchanged.
constexpr int kWeightBits = 16;
constexpr uint32_t kOne = 1u << kWeightBits;

struct Tap {
  int source;
  uint32_t weight;
};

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

std::vector<uint32_t> ScalePicture(const Screen& screen, int w, int h) {
  std::vector<uint32_t> out(static_cast<size_t>(std::max(w, 0)) * std::max(h, 0));
  if (w <= 0 || h <= 0) return out;
  const auto xtaps = AxisTaps(kScreenWidth, w);
  const auto ytaps = AxisTaps(kScreenHeight, h);

  // Across first: every source row becomes w samples per channel, in 8.8 fixed point.
  std::vector<uint32_t> rows(static_cast<size_t>(kScreenHeight) * w * 3);
  for (int y = 0; y < kScreenHeight; ++y) {
    const uint8_t* src = &screen.pixels[y * kScreenWidth];
    uint32_t* dst = &rows[static_cast<size_t>(y) * w * 3];
    for (int x = 0; x < w; ++x) {
      uint32_t r = 0, g = 0, b = 0;
      for (const Tap& t : xtaps[x]) {
        const uint32_t rgb = kPalette[src[t.source] & 15];
        r += t.weight * (rgb >> 16 & 0xFF);
        g += t.weight * (rgb >> 8 & 0xFF);
        b += t.weight * (rgb & 0xFF);
      }
      constexpr uint32_t kHalf = 1u << (kWeightBits - 9);
      dst[3 * x] = (r + kHalf) >> (kWeightBits - 8);
      dst[3 * x + 1] = (g + kHalf) >> (kWeightBits - 8);
      dst[3 * x + 2] = (b + kHalf) >> (kWeightBits - 8);
    }
  }

  // Then down: each output row blends the few source rows it covers.
  constexpr uint64_t kHalf = uint64_t{1} << (kWeightBits + 7);
  for (int y = 0; y < h; ++y) {
    uint32_t* dst = &out[static_cast<size_t>(y) * w];
    const std::vector<Tap>& taps = ytaps[y];
    for (int x = 0; x < w; ++x) {
      uint64_t r = 0, g = 0, b = 0;
      for (const Tap& t : taps) {
        const uint32_t* s = &rows[(static_cast<size_t>(t.source) * w + x) * 3];
        r += uint64_t{t.weight} * s[0];
        g += uint64_t{t.weight} * s[1];
        b += uint64_t{t.weight} * s[2];
      }
      const int shift = kWeightBits + 8;
      dst[x] = 0xFF000000u | static_cast<uint32_t>((r + kHalf) >> shift) << 16 |
               static_cast<uint32_t>((g + kHalf) >> shift) << 8 |
               static_cast<uint32_t>((b + kHalf) >> shift);
    }
  }
  return out;
}

std::vector<uint32_t> ScaleToWindow(const Screen& screen, int w, int h) {
  std::vector<uint32_t> out(static_cast<size_t>(std::max(w, 0)) * std::max(h, 0), 0xFF000000u);
  const PictureRect rect = PictureRectIn(w, h);
  if (rect.w == 0 || rect.h == 0) return out;
  const std::vector<uint32_t> picture = ScalePicture(screen, rect.w, rect.h);
  for (int y = 0; y < rect.h; ++y) {
    std::copy_n(&picture[static_cast<size_t>(y) * rect.w], rect.w,
                &out[static_cast<size_t>(y + rect.y) * w + rect.x]);
  }
  return out;
}

}  // namespace zm
