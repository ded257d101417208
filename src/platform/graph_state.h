#pragma once

// State shared by the parts of the graphics layer (raster, text, images). Not for game code.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/graph.h"

namespace zm::graph_detail {

struct GraphState {
  int colour = 15;
  int fill_pattern = kSolidFill;
  int fill_colour = 15;
  int font = kDefaultFont;
  int direction = kHorizDir;
  int size = 1;
  int result = grOk;
  bool open = false;
};

GraphState& State();

// Sets n bytes from `row` to `colour`. The rows the game fills are at most a screen wide, where
// a library memset or a string store spends more time starting than storing: they are written
// as 16-byte stores, the last overlapping.
inline void FillRow(uint8_t* row, int n, uint8_t colour) {
  if (n <= 0) return;
  if (n > 64) {
    const uint64_t word = 0x0101010101010101ULL * colour;
    const uint64_t wide[2] = {word, word};
    for (int i = 0; i < n - 16; i += 16) std::memcpy(row + i, wide, 16);
    std::memcpy(row + n - 16, wide, 16);
    return;
  }
  if (n < 8) {
    for (int i = 0; i < n; ++i) row[i] = colour;
    return;
  }
  const uint64_t word = 0x0101010101010101ULL * colour;
  if (n <= 16) {
    std::memcpy(row, &word, 8);
    std::memcpy(row + n - 8, &word, 8);
    return;
  }
  const uint64_t wide[2] = {word, word};
  std::memcpy(row, wide, 16);
  std::memcpy(row + n - 16, wide, 16);
  if (n > 32) {
    std::memcpy(row + 16, wide, 16);
    std::memcpy(row + n - 32, wide, 16);
  }
}

// The colour a fill with the current style gives pixel (x, y).
int FillColourAt(int x, int y);

// True when a fill with the current style paints every pixel in `colour`.
bool FillPaintsOnly(int colour);

// Fills pixels x1..x2 of row y with the current fill style; callers clip.
void FillSpan(Screen& s, int x1, int x2, int y);

// The screen drawing operations paint on: the screen itself, or the scratch a kept drawing is
// recorded on.
Screen*& Target();

// Grows the drawn extent of every watched area that x1..x2, y1..y2 meets.
void NoteDrawn(int x1, int y1, int x2, int y2);
// Grows the extent of what a kept drawing being recorded wrote on its scratch.
void NoteRecorded(int x1, int y1, int x2, int y2);
// Every watched area counts as drawn over whole: the screen was cleared.
void NoteAllDrawn();

// A watched area's drawn extent at one moment, with the area's rectangle to know it again.
struct WatchedExtent {
  const WatchedArea* area;
  int x1, y1, x2, y2;
  bool drawn;
  int left, top, right, bottom;
};
std::vector<WatchedExtent> WatchedExtents();
// Puts back the extents of the areas still watched over the same rectangles.
void RestoreWatchedExtents(const std::vector<WatchedExtent>& extents);

// What every drawing operation paints through: it clips, and counts what one operation draws,
// so the screen's version moves once per operation and only when something landed on the
// screen, and the watched areas learn where it drew.
class Painter {
 public:
  Painter() : screen_(*Target()) {}
  ~Painter() {
    if (!drawn_) return;
    ++screen_.version;
    if (&screen_ == &TheScreen()) {
      NoteDrawn(left_, top_, right_, bottom_);
    } else {
      NoteRecorded(left_, top_, right_, bottom_);
    }
  }
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  Screen& screen() { return screen_; }

  void Plot(int x, int y, int colour) {
    if (!Screen::Inside(x, y)) return;
    screen_.pixels[y * kScreenWidth + x] = static_cast<uint8_t>(colour & 15);
    MarkDrawn(x, y, x, y);
  }

  // Fills x1..x2 of row y with the current fill style, clipped.
  void Span(int x1, int x2, int y) {
    if (y < 0 || y >= kScreenHeight) return;
    x1 = std::max(x1, 0);
    x2 = std::min(x2, kScreenWidth - 1);
    if (x1 > x2) return;
    FillSpan(screen_, x1, x2, y);
    MarkDrawn(x1, y, x2, y);
  }

  // Fills the rectangle x1..x2, y1..y2 (x1 <= x2, y1 <= y2) in `colour`, clipped.
  void Block(int x1, int y1, int x2, int y2, int colour) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, kScreenWidth - 1);
    y2 = std::min(y2, kScreenHeight - 1);
    if (x1 > x2 || y1 > y2) return;
    for (int y = y1; y <= y2; ++y) {
      FillRow(&screen_.pixels[y * kScreenWidth + x1], x2 - x1 + 1,
              static_cast<uint8_t>(colour & 15));
    }
    MarkDrawn(x1, y1, x2, y2);
  }

  // Bresenham's line, both ends included, every pixel clipped on its own.
  void Line(int x1, int y1, int x2, int y2, int colour);

  // Notes that pixels inside x1..x2, y1..y2 were written.
  void MarkDrawn(int x1, int y1, int x2, int y2) {
    drawn_ = true;
    left_ = std::min(left_, x1);
    top_ = std::min(top_, y1);
    right_ = std::max(right_, x2);
    bottom_ = std::max(bottom_, y2);
  }

 private:
  Screen& screen_;
  bool drawn_ = false;
  int left_ = kScreenWidth, top_ = kScreenHeight, right_ = -1, bottom_ = -1;
};

}  // namespace zm::graph_detail
