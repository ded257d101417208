#pragma once

// Our own graphics layer with the operations the game was written against: one 16-colour
// palette-indexed screen in memory, a current colour, fill style and text style. Drawing never
// touches the backend; the screen is shown when the program next waits (see system.h).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace zm {

// GraphResult codes.
inline constexpr int grOk = 0;
inline constexpr int grNotDetected = -2;
inline constexpr int grFileNotFound = -3;
inline constexpr int grInvalidDriver = -4;
inline constexpr int grNoLoadMem = -5;
inline constexpr int grError = -11;

// Fill patterns used by the game.
inline constexpr int kSolidFill = 1;
inline constexpr int kHatchFill = 7;

// Fonts and directions of SetTextStyle.
inline constexpr int kDefaultFont = 0;
inline constexpr int kTriplexFont = 1;
inline constexpr int kGothicFont = 4;
inline constexpr int kHorizDir = 0;
inline constexpr int kVertDir = 1;

// Opens the display through the current backend. driver 0 asks for detection; the detected
// adapter is always EGA in its 640 x 350 mode. The outcome is read with GraphResult.
void InitGraph(int& driver, int& mode, std::string_view driver_path);
int GraphResult();  // the last InitGraph outcome; reading it resets it to grOk
std::string GraphErrorMsg(int code);
void CloseGraph();

int GetMaxX();
int GetMaxY();

void SetColor(int colour);
void SetFillStyle(int pattern, int colour);
void SetTextStyle(int font, int direction, int size);

void PutPixel(int x, int y, int colour);  // clipped
int GetPixel(int x, int y);               // 0 outside the screen

// Filled rectangle, borders included, no outline, corners in either order, clipped.
void Bar(int x1, int y1, int x2, int y2);
void Rectangle(int x1, int y1, int x2, int y2);
void Line(int x1, int y1, int x2, int y2);
// Angles in degrees counter-clockwise from 3 o'clock, y down. Arc scales its vertical radius
// by the 640 x 350 pixel aspect ratio (0.775).
void Arc(int x, int y, int start_angle, int end_angle, int radius);
void Ellipse(int x, int y, int start_angle, int end_angle, int x_radius, int y_radius);
void FillEllipse(int x, int y, int x_radius, int y_radius);
// Fills the region around (x, y) bounded by pixels of `border`, with the current fill style.
void FloodFill(int x, int y, int border);

// Text in code page 866 bytes, its top-left corner at (x, y) in the current text style.
void OutTextXY(int x, int y, std::string_view cp866);

// Saving and restoring a rectangle (copy mode).
std::size_t ImageSize(int x1, int y1, int x2, int y2);
void GetImage(int x1, int y1, int x2, int y2, void* buffer);
void PutImage(int x, int y, const void* buffer);

// A drawing kept as the pixels it wrote, relative to an origin, and stamped again anywhere with
// the same pixels as doing the drawing there: drawing is the same wherever it is done, but for
// clipping, which a stamp does pixel by pixel as the drawing would. Only drawings that do not
// read the screen (no flood fill, no saved image) and write wholly inside it can be kept.
class KeptDrawing {
 public:
  // Runs `draw(x, y)` on a scratch screen and keeps what it wrote, relative to (x, y). False,
  // keeping nothing, when the drawing wrote nothing or reached an edge of the screen, where it
  // may have been cut. A drawing of separate parts may lose one beyond the edge unseen: the
  // caller keeps only drawings it knows to lie inside the screen.
  template <typename DrawFn>
  bool Record(int x, int y, DrawFn draw) {
    BeginRecording();
    draw(x, y);
    return EndRecording(x, y);
  }
  bool kept() const { return kept_; }
  // Writes the kept pixels with the origin at (x, y), clipped; the screen's version moves
  // when any lands on it.
  void Stamp(int x, int y) const;
  // The same for the kept pixels in screen rows first_row..last_row only.
  void StampRows(int x, int y, int first_row, int last_row) const;
  // Writes `colour` over every kept pixel with the origin at (x, y), clipped: takes a stamp
  // off a plain ground.
  void Cover(int x, int y, int colour) const;
  // The kept pixels' rows, from the origin.
  int top() const { return top_; }
  int bottom() const { return bottom_; }

 private:
  void BeginRecording();
  bool EndRecording(int x, int y);
  // Calls write(destination, run, clipped start within the run, length) for each run in rows
  // first_row..last_row, clipped to the screen.
  template <typename WriteFn>
  void ForEachRun(int x, int y, int first_row, int last_row, WriteFn write) const;
  // Rows first_row..last_row written from the kept box where the box lies wholly on the
  // screen: the kept pixels, or `cover` (0..15) over them. False, writing nothing, elsewhere.
  bool BlendRows(int x, int y, int first_row, int last_row, int cover) const;

  struct Run {
    int16_t dx;
    int16_t dy;
    uint16_t length;
    uint32_t first;  // into colours_
  };
  std::vector<Run> runs_;
  std::vector<uint8_t> colours_;
  // The same pixels as a box from (left_, top_), `stride_` bytes a row, a multiple of 16: the
  // colours (0 where nothing was drawn) and a mask (0xFF where something was); and for each
  // row the columns from its first kept pixel to its last, and whether it keeps all of them.
  struct BoxRow {
    int16_t start;
    int16_t length;
    bool whole;
  };
  int stride_ = 0;
  std::vector<uint8_t> box_colours_;
  std::vector<uint8_t> box_mask_;
  std::vector<BoxRow> box_rows_;
  int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;  // the kept pixels' extent, from the origin
  bool kept_ = false;
};

// A rectangle of the screen whose drawn part the graphics layer keeps: every drawing operation
// that writes inside it, whoever calls it, grows the extent, until Forget. A caller that
// repaints the area whole when it forgets can repaint only the extent next time. A new area,
// and every area once the screen is cleared, counts as drawn over whole.
class WatchedArea {
 public:
  WatchedArea(int x1, int y1, int x2, int y2);
  ~WatchedArea();
  WatchedArea(const WatchedArea&) = delete;
  WatchedArea& operator=(const WatchedArea&) = delete;

  bool drawn() const { return right_ >= left_; }
  // The drawn extent, inside the area; meaningful when drawn().
  int left() const { return left_; }
  int top() const { return top_; }
  int right() const { return right_; }
  int bottom() const { return bottom_; }
  void Forget() { left_ = x2_ + 1, top_ = y2_ + 1, right_ = x1_ - 1, bottom_ = y1_ - 1; }
  void AllDrawn() { left_ = x1_, top_ = y1_, right_ = x2_, bottom_ = y2_; }
  // Grows the extent by what of x1..x2, y1..y2 lies inside the area.
  void Note(int x1, int y1, int x2, int y2) {
    x1 = std::max(x1, x1_);
    y1 = std::max(y1, y1_);
    x2 = std::min(x2, x2_);
    y2 = std::min(y2, y2_);
    if (x1 > x2 || y1 > y2) return;
    left_ = std::min(left_, x1);
    top_ = std::min(top_, y1);
    right_ = std::max(right_, x2);
    bottom_ = std::max(bottom_, y2);
  }

 private:
  int x1_, y1_, x2_, y2_;
  int left_ = 0, top_ = 0, right_ = -1, bottom_ = -1;
};

// A drawing of the whole screen that comes out the same every time: the first time it is
// drawn, and if it painted every pixel its picture is kept, with the style it leaves and the
// watched areas' extents; from then on it is copied instead. Only drawings that set every style
// they use before using it, read nothing of the screen, present nothing on the way and depend
// on nothing else that changes can be kept.
class KeptScreen {
 public:
  KeptScreen();
  ~KeptScreen();
  KeptScreen(const KeptScreen&) = delete;
  KeptScreen& operator=(const KeptScreen&) = delete;

  template <typename DrawFn>
  void Draw(DrawFn draw) {
    if (Copy()) return;
    const bool keeping = BeginKeeping();
    draw();
    if (keeping) EndKeeping();
  }
  bool kept() const;

 private:
  bool Copy();
  bool BeginKeeping();
  void EndKeeping();

  struct Kept;
  std::unique_ptr<Kept> kept_;
  bool failed_ = false;  // a drawing that left pixels alone is drawn every time
};

// Clears the screen to black and puts colour, fill and text style back to their defaults.
// InitGraph does this; tests call it to start from a fresh screen.
void ResetGraphics();

}  // namespace zm
