// Draws the program's icon with the game's own raster operations, so it looks like the game: a
// green and a red checker drawn the way the board draws them, and at the larger sizes the
// board's field, frame and the point arcs the checkers stand in.
//   zemmat-icon DIR          writes DIR/zemmat-SIZE.png for every size of the icon theme
//   zemmat-icon --check DIR  succeeds when the pictures in DIR are what it draws today

#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/headless/headless_backend.h"
#include "platform/graph.h"
#include "platform/screen.h"

namespace zm {
namespace {

constexpr int kSizes[] = {16, 32, 48, 64, 128, 256};
static_assert(kSizes[5] <= kScreenHeight, "every size is drawn on the game's screen");

// A colour the icon never draws in, written as transparent.
constexpr int kClear = 5;
constexpr int kBlack = 0, kBlue = 1, kGrey = 7;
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

// Draws the icon of `size` x `size` pixels at the screen's top-left corner.
void DrawIcon(int size) {
  SetFillStyle(kSolidFill, kClear);
  Bar(0, 0, size - 1, size - 1);
  const bool board = size >= 48;
  // The picture is laid out on a 256-pixel square and scaled; `unit` is one board pixel.
  const double s = size / 256.0;
  const double unit = (board ? 3.6 : 4.4) * s;
  const int line = std::max(1, Round(unit));
  int top = 0, bottom = size - 1;
  if (board) {
    const int margin = Round(12 * s);
    top = margin;
    bottom = size - 1 - margin;
    SetFillStyle(kSolidFill, kGrey);
    Bar(margin, top, size - 1 - margin, bottom);
    SetColor(kBlue);
    for (int i = 0; i < line; ++i) {
      Rectangle(margin + i, top + i, size - 1 - margin - i, bottom - i);
    }
  }
  // The computer's checker at the top left, the player's at the bottom right, each where the
  // first checker of a point stands on the board: just inside the board's edge, in the arc.
  const int green_x = Round(size * 0.34), red_x = Round(size * 0.66);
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

// The icon of `size` as palette indexes, row after row.
std::vector<uint8_t> Icon(int size) {
  ResetGraphics();
  DrawIcon(size);
  std::vector<uint8_t> out(static_cast<std::size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) out[y * size + x] = TheScreen().At(x, y);
  }
  return out;
}

std::string PathFor(const std::string& dir, int size) {
  return dir + "/zemmat-" + std::to_string(size) + ".png";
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
  for (const int size : zm::kSizes) {
    const std::vector<uint8_t> icon = zm::Icon(size);
    const std::string path = zm::PathFor(dir, size);
    if (check) {
      ok = zm::SameAs(path, icon, size) && ok;
    } else if (!zm::WritePalettePng(icon.data(), size, size, path, zm::kClear)) {
      std::fprintf(stderr, "%s: cannot write\n", path.c_str());
      ok = false;
    }
  }
  if (check && !ok) {
    std::fprintf(stderr, "to accept the new drawing on purpose: zemmat-icon %s\n", dir.c_str());
  }
  return ok ? 0 : 1;
}
