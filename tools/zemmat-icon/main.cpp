// Draws the program's icon with the game's own raster operations, so it looks like the game: a
// green and a red checker drawn the way the board draws them, and at the larger sizes the
// board's field, frame and the point arcs the checkers stand in.
//   zemmat-icon DIR          writes every picture into DIR: zemmat-SIZE.png on a clear ground
//                            for the icon theme and the page, zemmat-full-SIZE.png filling its
//                            square for home screens that cut icons to their own shape, and
//                            zemmat-64.bmp, which the game builds in as its window's icon
//   zemmat-icon --check DIR  succeeds when the pictures in DIR are what it draws today

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/headless/headless_backend.h"
#include "platform/graph.h"
#include "platform/screen.h"

namespace zm {
namespace {

struct Picture {
  int size;
  bool full;  // filling its square, the icon inside the circle any mask leaves
};
constexpr Picture kPictures[] = {
    // The icon theme's sizes, and an installed web app's.
    {16, false},
    {32, false},
    {48, false},
    {64, false},
    {128, false},
    {256, false},
    {192, false},
    {512, false},
    // A phone's home screen: Apple's touch icon, and the maskable icon of a web app.
    {180, true},
    {512, true},
};
constexpr int kWindowIconSize = 64;

// A colour the icon never draws in, written as transparent.
constexpr int kClear = 5;
constexpr int kBlack = 0, kBlue = 1, kCyan = 3, kGrey = 7;
// Of a full picture, the icon takes this much of the side: then its board lies within the
// middle circle of 80 % of the side that every mask keeps.
constexpr double kFullInner = 0.62;
constexpr int kRed = 12, kRedRim = 4, kGreen = 10, kGreenRim = 2;

// The board's pixels are taller than wide (640 x 350 shown at 4:3); the icon's are square, so
// heights taken from the board are stretched by this much.
constexpr double kTall = (640.0 / 350.0) / (4.0 / 3.0);

int Round(double v) { return static_cast<int>(std::lround(v)); }

// A checker as the board draws it, seen from above at a slant: its face, a black outline and
// the darker rim below. `unit` is the size of one board pixel across.
void DrawChecker(int x, int y, double unit, int fill, int rim) {
  const int rx = Round(14 * unit);
  const int ry = Round(7 * unit * kTall);
  SetColor(fill);
  SetFillStyle(kSolidFill, fill);
  FillEllipse(x, y, rx, ry);
  SetColor(kBlack);
  Ellipse(x, y, 0, 360, rx, ry);
  SetColor(rim);
  const int depth = std::max(1, Round(5 * unit * kTall));
  for (int yr = y + 1; yr <= y + depth; ++yr) Ellipse(x, yr, 180, 360, rx, ry);
}

// A point's arc, `width` pixels wide, as a half circle on a screen of square pixels: the half
// above its centre when `up`, else the half below.
void DrawPointArc(int x, int y, int r, int width, bool up) {
  SetColor(kBlue);
  SetFillStyle(kSolidFill, kBlue);
  FillEllipse(x, y, r, r);
  SetColor(kGrey);
  SetFillStyle(kSolidFill, kGrey);
  FillEllipse(x, y, r - width, r - width);
  Bar(x - r, up ? y + 1 : y - 1, x + r, up ? y + r : y - r);
}

// Draws the icon of `size` x `size` pixels with its top-left corner at (x0, y0), on the ground
// already there; what lies off the screen is clipped.
void DrawIcon(int x0, int y0, int size) {
  const bool board = size >= 48;
  // The picture is laid out on a 256-pixel square and scaled; `unit` is one board pixel.
  const double s = size / 256.0;
  const double unit = (board ? 3.6 : 4.4) * s;
  const int line = std::max(1, Round(unit));
  int top = y0, bottom = y0 + size - 1;
  if (board) {
    const int margin = Round(12 * s);
    const int left = x0 + margin, right = x0 + size - 1 - margin;
    top = y0 + margin;
    bottom = y0 + size - 1 - margin;
    SetFillStyle(kSolidFill, kGrey);
    Bar(left, top, right, bottom);
    SetColor(kBlue);
    for (int i = 0; i < line; ++i) Rectangle(left + i, top + i, right - i, bottom - i);
  }
  // The computer's checker at the top left, the player's at the bottom right, each where the
  // first checker of a point stands on the board: just inside the board's edge, in the arc.
  const int green_x = x0 + Round(size * 0.34), red_x = x0 + Round(size * 0.66);
  const int green_y = top + Round((board ? 15 : 8.5) * unit * kTall);
  const int red_y = bottom - Round((board ? 18 : 11.5) * unit * kTall);
  if (board) {
    const int r = Round(17 * unit);
    DrawPointArc(green_x, top + r, r, line, true);
    DrawPointArc(red_x, bottom - r, r, line, false);
  }
  DrawChecker(green_x, green_y, unit, kGreen, kGreenRim);
  DrawChecker(red_x, red_y, unit, kRed, kRedRim);
}

// Draws `picture` with its top-left corner at (0, y0).
void DrawPicture(const Picture& picture, int y0) {
  const int size = picture.size;
  SetFillStyle(kSolidFill, picture.full ? kCyan : kClear);
  Bar(0, y0, size - 1, y0 + size - 1);
  if (picture.full) {
    const int inner = Round(size * kFullInner);
    const int at = (size - inner) / 2;
    DrawIcon(at, y0 + at, inner);
  } else {
    DrawIcon(0, y0, size);
  }
}

// `picture` as palette indexes, row after row. A picture taller than the game's screen is
// drawn in bands, each a fresh screen with the picture moved up.
std::vector<uint8_t> Draw(const Picture& picture) {
  static_assert(kScreenWidth >= 512, "every picture is as wide as the screen at most");
  const int size = picture.size;
  std::vector<uint8_t> out(static_cast<std::size_t>(size) * size);
  for (int band = 0; band < size; band += kScreenHeight) {
    ResetGraphics();
    DrawPicture(picture, -band);
    for (int y = band; y < std::min(size, band + kScreenHeight); ++y) {
      for (int x = 0; x < size; ++x) out[y * size + x] = TheScreen().At(x, y - band);
    }
  }
  return out;
}

std::string PathFor(const std::string& dir, const Picture& picture) {
  return dir + (picture.full ? "/zemmat-full-" : "/zemmat-") + std::to_string(picture.size) +
         ".png";
}

// Compares a picture read back as RGBA with the palette indexes it should show.
bool SameAs(const std::string& path, const std::vector<uint8_t>& icon, int size) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    std::fprintf(stderr, "%s: cannot read\n", path.c_str());
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  const bool read = png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0;
  if (!read || image.width != static_cast<png_uint_32>(size) ||
      image.height != static_cast<png_uint_32>(size)) {
    std::fprintf(stderr, "%s: not a %d x %d picture\n", path.c_str(), size, size);
    return false;
  }
  int differing = 0;
  for (std::size_t i = 0; i < icon.size(); ++i) {
    const uint32_t c = kPalette[icon[i]];
    const uint8_t want[4] = {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                             static_cast<uint8_t>(c), 255};
    const uint8_t* got = &rgba[4 * i];
    const bool same = icon[i] == kClear ? got[3] == 0 : std::memcmp(want, got, 4) == 0;
    differing += !same;
  }
  if (differing != 0) {
    std::fprintf(stderr, "%s: %d pixels differ from what zemmat-icon draws\n", path.c_str(),
                 differing);
  }
  return differing == 0;
}

// The icon as a 32-bit BMP with an alpha channel (a BITMAPV4HEADER with bit masks), rows
// bottom-up, every number little-endian.
std::string Bmp(const std::vector<uint8_t>& icon, int size) {
  constexpr uint32_t kHeaders = 14 + 108;
  const uint32_t pixels = static_cast<uint32_t>(size) * size * 4;
  std::string out;
  const auto put = [&out](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  out += "BM";
  put(kHeaders + pixels, 4);
  put(0, 4);
  put(kHeaders, 4);
  put(108, 4);
  put(size, 4);
  put(size, 4);
  put(1, 2);   // planes
  put(32, 2);  // bits per pixel
  put(3, 4);   // bit fields
  put(pixels, 4);
  put(2835, 4);  // 72 dpi
  put(2835, 4);
  put(0, 4);
  put(0, 4);
  put(0x00ff0000, 4);
  put(0x0000ff00, 4);
  put(0x000000ff, 4);
  put(0xff000000, 4);
  put(0x73524742, 4);  // "sRGB": no end points or gamma follow
  for (int i = 0; i < 12; ++i) put(0, 4);
  for (int y = size - 1; y >= 0; --y) {
    for (int x = 0; x < size; ++x) {
      const uint8_t index = icon[y * size + x];
      put(index == kClear ? 0 : 0xff000000 | kPalette[index], 4);
    }
  }
  return out;
}

std::string BmpPath(const std::string& dir) {
  return dir + "/zemmat-" + std::to_string(kWindowIconSize) + ".bmp";
}

bool WriteBmp(const std::string& path, const std::string& bmp) {
  std::ofstream file(path, std::ios::binary);
  file << bmp;
  return static_cast<bool>(file.flush());
}

bool SameBmp(const std::string& path, const std::string& bmp) {
  std::ifstream file(path, std::ios::binary);
  const std::string got{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (got != bmp) std::fprintf(stderr, "%s: not what zemmat-icon draws\n", path.c_str());
  return got == bmp;
}

}  // namespace
}  // namespace zm

int main(int argc, char** argv) {
  const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
  if (argc != 2 && !check) {
    std::fprintf(stderr, "usage: zemmat-icon DIR | zemmat-icon --check DIR\n");
    return 2;
  }
  const std::string dir = argv[argc - 1];
  bool ok = true;
  for (const zm::Picture& picture : zm::kPictures) {
    const int size = picture.size;
    const std::vector<uint8_t> icon = zm::Draw(picture);
    const std::string path = zm::PathFor(dir, picture);
    if (check) {
      ok = zm::SameAs(path, icon, size) && ok;
    } else if (!zm::WritePalettePng(icon.data(), size, size, path, zm::kClear)) {
      std::fprintf(stderr, "%s: cannot write\n", path.c_str());
      ok = false;
    }
    if (picture.full || size != zm::kWindowIconSize) continue;
    const std::string bmp = zm::Bmp(icon, size);
    if (check) {
      ok = zm::SameBmp(zm::BmpPath(dir), bmp) && ok;
    } else if (!zm::WriteBmp(zm::BmpPath(dir), bmp)) {
      std::fprintf(stderr, "%s: cannot write\n", zm::BmpPath(dir).c_str());
      ok = false;
    }
  }
  if (check && !ok) {
    std::fprintf(stderr, "to accept the new drawing on purpose: zemmat-icon %s\n", dir.c_str());
  }
  return ok ? 0 : 1;
}
