#pragma once

// Turns the 640 x 350 palette-index screen into the pixels of a whole window. The picture is
// shown at 4:3, as an EGA monitor stretched its 350 lines (pixels 1.37 times taller than wide),
// centred and letterboxed in black. Scaling is our own, with integer arithmetic only, so the
// picture is the same on every machine and a test can predict every pixel of the window:
// first nearest-neighbour to the largest integer multiple that fits in each direction (crisp
// edges), then an area-average step to the exact size (no uneven pixel widths).
// No window system here: the window and the web page share it, and the tests run it on
// plain arrays.

#include <array>
#include <cstddef>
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

// The part of the window that a Scale call changed; w or h 0 when nothing changed.
struct Damage {
  int x = 0, y = 0, w = 0, h = 0;
  bool Empty() const { return w <= 0 || h <= 0; }
  bool operator==(const Damage&) const = default;
};

// Keeps the scaled window between calls, so that a screen where little changed (a word of
// the title animation, a moved cursor) costs only the rectangle it touched.
class Scaler {
 public:
  // A window of w x h pixels (0 x 0 allowed) with the picture at PictureRectIn; the next
  // Scale redraws all of it. Memory a larger window needed is given back.
  void Resize(int w, int h) { Resize(w, h, PictureRectIn(w, h)); }
  // The same with the picture stretched over `picture`, whatever its shape. With a `canvas`
  // of w * h words the window is drawn there instead of in memory of the scaler's own: memory
  // the display reads by itself (shared with an X server) then needs no copy of it beside.
  // The canvas must stay until the next Resize.
  void Resize(int w, int h, PictureRect picture, uint32_t* canvas = nullptr);
  // The colour of each colour number, 0xRRGGBB; the EGA palette until set. The next Scale
  // redraws all of the window.
  void SetColours(const std::array<uint32_t, kColours>& colours);
  // Brings the window up to date with `screen`.
  Damage Scale(const Screen& screen);
  // The same with the screen last given to Scale, kept here: the whole window after a Resize,
  // nothing otherwise. Black before any screen was given.
  Damage Rescale() { return Scale(last_); }

  int Width() const { return w_; }
  // Where the picture sits in the window.
  PictureRect Rect() const { return rect_; }
  int Height() const { return h_; }
  // The window: 0xAARRGGBB with opaque alpha, row after row, Width() per row.
  const uint32_t* Data() const { return canvas_ != nullptr ? canvas_ : pixels_.data(); }
  // The canvas given to Resize, or null.
  const uint32_t* Canvas() const { return canvas_; }
  // The window in the scaler's own memory; empty while it draws on a canvas.
  const std::vector<uint32_t>& Pixels() const { return pixels_; }

  // A source pixel and its share of one output sample, in 1/65536.
  struct Tap {
    int source;
    uint32_t weight;
  };
  // The scaling along one axis: output sample i takes the `per` taps from taps[i * per], in
  // increasing source order, their weights adding up to exactly one. A sample that needs fewer
  // is padded with taps of weight zero on its last source, so that every sample has the same
  // shape and the loops over them none of the branches.
  struct Axis {
    std::vector<Tap> taps;
    int per = 1;

    int Samples() const { return static_cast<int>(taps.size()) / per; }
    // The output samples [*begin, *end) that read any of the source pixels first..last.
    void Reach(int first, int last, int* begin, int* end) const;
  };

  // The palette split into channels, for the scaling loops.
  struct Channels {
    uint32_t r[kColours], g[kColours], b[kColours];
  };

 private:
  // Source row y scaled across into its place in rows_, output columns [x0, x1) only.
  void ScaleRow(const Screen& screen, int y, int x0, int x1);
  // Picture row y blended from rows_ into the window, columns [x0, x1) only.
  void BlendRow(int y, int x0, int x1);
  uint16_t* Row(int y) {
    return &rows_[static_cast<size_t>(y % down_.per) * 3 * static_cast<size_t>(rect_.w)];
  }

  int w_ = 0, h_ = 0;
  PictureRect rect_{0, 0, 0, 0};
  Axis across_, down_;
  // Source rows scaled across, in 8.8 fixed point: a row of red, one of green, one of blue,
  // each as wide as the picture. Only the down axis's taps per sample of them: picture rows
  // are blended in order, and the source rows they read only ever move down, so row y takes
  // the place of row y - per (see Scale). Keeping every row scaled would hold a third of the
  // picture again for the few rows around a change that a frame reads unchanged.
  std::vector<uint16_t> rows_;
  std::vector<const uint16_t*> taps_rows_;  // BlendRow's rows, one per tap
  std::vector<uint32_t> pixels_;
  uint32_t* canvas_ = nullptr;
  static Channels Split(const std::array<uint32_t, kColours>& colours);
  Channels channels_ = Split(kPalette);
  Screen last_{};
  bool valid_ = false;  // last_ and the window agree
};

}  // namespace zm
