#pragma once

// Turns the 640 x 350 palette-index screen into the pixels of a whole window. The picture is
// shown at 4:3, as an EGA monitor stretched its 350 lines (pixels 1.37 times taller than wide),
// centred and letterboxed in black. Scaling is our own, with integer arithmetic only, so the
// picture is the same on every machine and a test can predict every pixel of the window:
// first nearest-neighbour to the largest integer multiple that fits in each direction (crisp
// edges), then an area-average step to the exact size (no uneven pixel widths).
// No SDL here: the tests run it on plain arrays.

#include <cstdint>
#include <vector>

#include "platform/screen.h"

namespace zm {

struct PictureRect {
  int x, y, w, h;
  bool operator==(const PictureRect&) const = default;
};

// Where the 4:3 picture sits in a window of w x h pixels: as large as fits, centred.
PictureRect PictureRectIn(int w, int h);

// The screen scaled to exactly w x h (any shape), as 0xAARRGGBB with opaque alpha.
std::vector<uint32_t> ScalePicture(const Screen& screen, int w, int h);

// The whole window of w x h: the picture at PictureRectIn, black around it.
std::vector<uint32_t> ScaleToWindow(const Screen& screen, int w, int h);

}  // namespace zm
