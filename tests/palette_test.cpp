// The clear palette as colour-blind eyes see it, and the scaler showing a screen in it.
#include "host/palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "host/scaler.h"

namespace zm {
namespace {

using Vec = std::array<double, 3>;
using Matrix = std::array<Vec, 3>;

// Simulated dichromacy, severity 1.0, from G. M. Machado, M. M. Oliveira and L. A. F.
// Fernandes, "A Physiologically-based Model for Simulation of Color Vision Deficiency", IEEE
// TVCG 15(6), 2009, their table of matrices; applied to linear RGB.
constexpr Matrix kProtanopia = {{{0.152286, 1.052583, -0.204868},
                                 {0.114503, 0.786281, 0.099216},
                                 {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia = {{{0.367322, 0.860646, -0.227968},
                                   {0.280085, 0.672501, 0.047413},
                                   {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia = {{{1.255528, -0.076749, -0.178779},
                                 {-0.078411, 0.930809, 0.147602},
                                 {0.004733, 0.691367, 0.303900}}};
constexpr Matrix kNormal = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

double Linear(uint32_t channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// CIELAB (D65) of an sRGB colour as `vision` sees it.
Vec Lab(uint32_t rgb, const Matrix& vision) {
  const Vec lin = {Linear(rgb >> 16 & 0xFF), Linear(rgb >> 8 & 0xFF), Linear(rgb & 0xFF)};
  Vec seen{};
  for (int i = 0; i < 3; ++i) {
    const double v = vision[i][0] * lin[0] + vision[i][1] * lin[1] + vision[i][2] * lin[2];
    seen[i] = std::clamp(v, 0.0, 1.0);
  }
  const auto [r, g, b] = seen;
  const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  const auto f = [](double t) {
    constexpr double d = 6.0 / 29;
    return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29;
  };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// CIEDE2000 colour difference (Sharma, Wu and Dalal, 2005), kL = kC = kH = 1.
double DeltaE2000(const Vec& lab1, const Vec& lab2) {
  constexpr double kDeg = std::numbers::pi / 180;
  const auto [l1, a1, b1] = lab1;
  const auto [l2, a2, b2] = lab2;
  const double c_mean = (std::hypot(a1, b1) + std::hypot(a2, b2)) / 2;
  const double c7 = std::pow(c_mean, 7);
  const double g = 0.5 * (1 - std::sqrt(c7 / (c7 + std::pow(25.0, 7))));
  const double a1p = (1 + g) * a1, a2p = (1 + g) * a2;
  const double c1p = std::hypot(a1p, b1), c2p = std::hypot(a2p, b2);
  const auto hue = [&](double b, double a) {
    const double h = std::atan2(b, a) / kDeg;
    return h < 0 ? h + 360 : h;
  };
  const double h1 = hue(b1, a1p), h2 = hue(b2, a2p);
  double dh = 0;
  if (c1p * c2p != 0) {
    dh = h2 - h1;
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
  }
  const double d_l = l2 - l1, d_c = c2p - c1p;
  const double d_h = 2 * std::sqrt(c1p * c2p) * std::sin(dh / 2 * kDeg);
  const double l_mean = (l1 + l2) / 2, cp_mean = (c1p + c2p) / 2;
  double h_mean = h1 + h2;
  if (c1p * c2p != 0) {
    h_mean = std::abs(h1 - h2) <= 180 ? (h1 + h2) / 2
             : h1 + h2 < 360          ? (h1 + h2 + 360) / 2
                                      : (h1 + h2 - 360) / 2;
  }
  const double t = 1 - 0.17 * std::cos((h_mean - 30) * kDeg) + 0.24 * std::cos(2 * h_mean * kDeg) +
                   0.32 * std::cos((3 * h_mean + 6) * kDeg) -
                   0.20 * std::cos((4 * h_mean - 63) * kDeg);
  const double d_theta = 30 * std::exp(-std::pow((h_mean - 275) / 25, 2));
  const double cp7 = std::pow(cp_mean, 7);
  const double r_c = 2 * std::sqrt(cp7 / (cp7 + std::pow(25.0, 7)));
  const double s_l =
      1 + 0.015 * std::pow(l_mean - 50, 2) / std::sqrt(20 + std::pow(l_mean - 50, 2));
  const double s_c = 1 + 0.045 * cp_mean, s_h = 1 + 0.015 * cp_mean * t;
  const double r_t = -std::sin(2 * d_theta * kDeg) * r_c;
  return std::sqrt(std::pow(d_l / s_l, 2) + std::pow(d_c / s_c, 2) + std::pow(d_h / s_h, 2) +
                   r_t * (d_c / s_c) * (d_h / s_h));
}

TEST(Palette, DeltaE2000AgreesWithSharmasTestData) {
  struct Pair {
    Vec a, b;
    double expected;
  };
  // Pairs 1, 7, 17 and 25 of the paper's table: blues, a neutral, a large difference, greens.
  for (const Pair& p :
       {Pair{{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        Pair{{50, 0, 0}, {50, -1, 2}, 2.3669}, Pair{{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        Pair{{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644}}) {
    EXPECT_NEAR(DeltaE2000(p.a, p.b), p.expected, 1e-4);
    EXPECT_NEAR(DeltaE2000(p.b, p.a), p.expected, 1e-4);
  }
}

// The checkers' fills: the colours that fill most of a checker. The field is the board they
// stand on.
constexpr int kHumanFill = 12, kComputerFill = 10, kField = 7;

TEST(Palette, ClearKeepsTheSidesApartInEveryKindOfColourBlindness) {
  const PaletteColours& clear = Colours(PaletteName::kClear);
  struct Vision {
    const char* name;
    const Matrix& m;
  };
  for (const Vision& v :
       {Vision{"normal", kNormal}, Vision{"protanopia", kProtanopia},
        Vision{"deuteranopia", kDeuteranopia}, Vision{"tritanopia", kTritanopia}}) {
    const Vec human = Lab(clear[kHumanFill], v.m), computer = Lab(clear[kComputerFill], v.m),
              field = Lab(clear[kField], v.m);
    EXPECT_GE(DeltaE2000(human, computer), 30) << v.name;
    EXPECT_GE(DeltaE2000(human, field), 20) << v.name;
    EXPECT_GE(DeltaE2000(computer, field), 20) << v.name;
    // Lightness alone already tells the sides apart, whatever the hues become.
    EXPECT_GE(std::abs(human[0] - computer[0]), 40) << v.name;
  }
  // Under the original colours the sides run together for the commonest deficiency: the
  // reason for the clear palette, and a check that the simulation sees it.
  EXPECT_LT(DeltaE2000(Lab(kPalette[kHumanFill], kDeuteranopia),
                       Lab(kPalette[kComputerFill], kDeuteranopia)),
            20);
}

TEST(Palette, NamesAndTheOriginalColours) {
  EXPECT_EQ(PaletteNamed("original"), PaletteName::kOriginal);
  EXPECT_EQ(PaletteNamed("clear"), PaletteName::kClear);
  EXPECT_EQ(PaletteNamed("Clear"), std::nullopt);
  EXPECT_EQ(PaletteNamed(""), std::nullopt);
  EXPECT_EQ(Colours(PaletteName::kOriginal), kPalette);
}

// A palette changed after the window was drawn repaints all of it, though the screen is the
// same: the scaler must not take the unchanged screen for an unchanged window.
TEST(Palette, ScalerShowsEveryColourNumberInTheChosenPalette) {
  Screen screen;
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
    screen.pixels[i] = static_cast<uint8_t>(i % kScreenWidth / 40);
  }
  Scaler scaler;
  scaler.Resize(kScreenWidth, kScreenHeight, {0, 0, kScreenWidth, kScreenHeight});
  scaler.Scale(screen);
  for (const PaletteName name : {PaletteName::kClear, PaletteName::kOriginal}) {
    scaler.SetColours(Colours(name));
    const Damage damage = scaler.Scale(screen);
    EXPECT_EQ(damage, (Damage{0, 0, kScreenWidth, kScreenHeight}));
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
      ASSERT_EQ(scaler.Data()[i], 0xFF000000u | Colours(name)[screen.pixels[i]]) << "pixel " << i;
    }
  }
}

}  // namespace
}  // namespace zm
