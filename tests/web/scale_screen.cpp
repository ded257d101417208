// Writes what our scaler makes of a 640 x 350 palette-index screen in a window of W x H pixels:
// the picture the web page's canvas must hold at that size, as R G B A bytes row after row
// (the layout of a canvas's ImageData).
//   zemmat_scale_screen W H < screen.raw > window.rgba
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "support/scale.h"

int main(int argc, char** argv) {
  const int w = argc == 3 ? std::atoi(argv[1]) : 0;
  const int h = argc == 3 ? std::atoi(argv[2]) : 0;
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
    std::fprintf(stderr, "usage: zemmat_scale_screen WIDTH HEIGHT < screen.raw > window.rgba\n");
    return 2;
  }
  zm::Screen screen;
  if (std::fread(screen.pixels.data(), 1, screen.pixels.size(), stdin) != screen.pixels.size()) {
    std::fprintf(stderr, "zemmat_scale_screen: expected %zu bytes of palette indexes\n",
                 screen.pixels.size());
    return 2;
  }
  for (uint8_t& index : screen.pixels) {
    if (index >= zm::kColours) {
      std::fprintf(stderr, "zemmat_scale_screen: palette index %d out of range\n", index);
      return 2;
    }
  }
  const std::vector<uint32_t> argb = zm::ScaleToWindow(screen, w, h);
  std::vector<unsigned char> rgba(argb.size() * 4);
  for (std::size_t i = 0; i < argb.size(); ++i) {
    rgba[4 * i] = static_cast<unsigned char>(argb[i] >> 16);
    rgba[4 * i + 1] = static_cast<unsigned char>(argb[i] >> 8);
    rgba[4 * i + 2] = static_cast<unsigned char>(argb[i]);
    rgba[4 * i + 3] = static_cast<unsigned char>(argb[i] >> 24);
  }
  return std::fwrite(rgba.data(), 1, rgba.size(), stdout) == rgba.size() ? 0 : 1;
}
