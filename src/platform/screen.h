#pragma once

#include <array>
#include <cstdint>

namespace zm {

// The one screen mode our graphics layer "detects": EGA high resolution, 640 x 350, 16 colours.
inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 350;
inline constexpr int kColours = 16;
static_assert(kScreenWidth == 640 && kScreenHeight == 350);

// The standard EGA palette as 0xRRGGBB, indexed by colour number.
inline constexpr std::array<uint32_t, kColours> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Palette-indexed pixels, row after row. `version` grows with every change, so a backend
// presents only a picture it has not shown yet.
struct Screen {
  std::array<uint8_t, kScreenWidth * kScreenHeight> pixels{};
  uint64_t version = 0;

  uint8_t At(int x, int y) const { return pixels[y * kScreenWidth + x]; }
  static bool Inside(int x, int y) {
    return x >= 0 && y >= 0 && x < kScreenWidth && y < kScreenHeight;
  }
};

// The screen of the installed Graphics (graph.h), the one every drawing operation paints on.
Screen& TheScreen();

}  // namespace zm
