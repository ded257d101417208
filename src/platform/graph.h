#pragma once

// Our own graphics layer with the operations the game was written against: one 16-colour
// palette-indexed screen in memory, a current colour, fill style and text style, all held by
// the installed Graphics. Drawing never touches the backend; the screen is shown when the
// program next waits (see system.h).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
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

namespace graph_detail {
struct Context;
struct Access;
// The drawing state the operations below read and set.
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
// The installed graphics' context; null while none is installed and the process's own has not
// been made yet.
extern Context* g_context;
}  // namespace graph_detail

// Everything the graphics layer keeps for one run: the screen, the current colour, fill and
// text style, the last GraphResult and whether the graphics are open, the caches of the
// raster and text operations, the watched areas, and the system layer's part of the run (the
// backend, the screen version last shown through it, characters read ahead). A host holds one
// and installs it with SetGraphics, then its backend with SetBackend; every operation here and
// in system.h works on the installed one. Two games in one process each hold their own, with
// a backend each, and install it in turn.
class Graphics {
 public:
  Graphics();
  ~Graphics();  // if installed, the process's own is installed in its place
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  Screen& screen();
  const Screen& screen() const;

  // What each cache and buffer holds now, in bytes of memory taken, by name.
  std::vector<std::pair<std::string_view, std::size_t>> Footprint() const;

 private:
  friend struct graph_detail::Access;
  std::unique_ptr<graph_detail::Context> context_;
};

// Installs `graphics`, and with it its backend, for every drawing operation and wait from now
// on; nullptr installs the process's own, which is also what a program draws on until it
// installs one. Installing keeps each Graphics as it was: nothing is reset.
void SetGraphics(Graphics* graphics);
// The Graphics installed, or nullptr while the process's own is.
Graphics* InstalledGraphics();

// A Graphics of its own, installed while this lives; the one installed before comes back.
class ScopedGraphics {
 public:
  ScopedGraphics() : previous_(InstalledGraphics()) { SetGraphics(&graphics_); }
  ~ScopedGraphics() { SetGraphics(previous_); }
  ScopedGraphics(const ScopedGraphics&) = delete;
  ScopedGraphics& operator=(const ScopedGraphics&) = delete;

  Graphics& graphics() { return graphics_; }

 private:
  Graphics* previous_;
  Graphics graphics_;
};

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
  // may have been cut, and, without drawing, when recordings are already nested too deep. A
  // drawing of separate parts may lose one beyond the edge unseen: the caller keeps only
  // drawings it knows to lie inside the screen. Whatever the drawing does, the screen it
  // painted on and the drawing state are afterwards as Record found them; a recording inside
  // the drawing is one of its own.
  template <typename DrawFn>
  bool Record(int x, int y, DrawFn draw) {
    Recording recording;
    if (!recording.started()) return false;
    draw(x, y);
    return recording.Keep(*this, x, y);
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
  // The memory its pixels take, in bytes.
  std::size_t Bytes() const;

 private:
  // While it lives, drawing goes to a scratch of its own, starting from the drawing state
  // found; at its end the target and the drawing state it found come back, however it ends.
  class Recording {
   public:
    Recording();
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;
    bool started() const { return context_ != nullptr; }
    // Reads back what the drawing wrote into `kept`; false when it cannot be kept.
    bool Keep(KeptDrawing& kept, int x, int y);

   private:
    graph_detail::Context* context_ = nullptr;
    Screen* target_ = nullptr;
    graph_detail::GraphState state_;
    bool read_ = false;
  };
  // Reads what a recording wrote on `scratch` within x1..x2, y1..y2, relative to (x, y), and
  // clears it there.
  bool ReadBack(Screen& scratch, int x1, int y1, int x2, int y2, int x, int y);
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
//
// An area watches the screen of the Graphics installed when it was made. Asked while another
// is installed (two games in turn, or its own destroyed), it counts as drawn over whole, since
// nothing told it what was drawn there; Forget then moves it to the installed one.
class WatchedArea {
 public:
  WatchedArea(int x1, int y1, int x2, int y2);
  ~WatchedArea();
  WatchedArea(const WatchedArea&) = delete;
  WatchedArea& operator=(const WatchedArea&) = delete;

  bool drawn() const { return !Watching() || right_ >= left_; }
  // The drawn extent, inside the area; meaningful when drawn().
  int left() const { return Watching() ? left_ : x1_; }
  int top() const { return Watching() ? top_ : y1_; }
  int right() const { return Watching() ? right_ : x2_; }
  int bottom() const { return Watching() ? bottom_ : y2_; }
  void Forget() {
    if (!Watching()) Follow();
    left_ = x2_ + 1, top_ = y2_ + 1, right_ = x1_ - 1, bottom_ = y1_ - 1;
  }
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
  friend struct graph_detail::Access;
  bool Watching() const { return context_ == graph_detail::g_context; }
  // Leaves the graphics it watched for the installed one.
  void Follow();
  void Watch();

  int x1_, y1_, x2_, y2_;
  int left_ = 0, top_ = 0, right_ = -1, bottom_ = -1;
  graph_detail::Context* context_ = nullptr;  // whose screen it watches; null once that is gone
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

  // A drawing that does not come to its end (an exception through it) is not kept, and the
  // pixels it had not reached show what they showed before.
  template <typename DrawFn>
  void Draw(DrawFn draw) {
    if (Copy()) return;
    Keeping keeping(*this);
    draw();
    keeping.Finish();
  }
  bool kept() const;

 private:
  bool Copy();
  bool BeginKeeping();
  // Keeps the picture when `whole_drawing` (the drawing came to its end) and it painted every
  // pixel; otherwise puts back what it did not paint.
  void EndKeeping(bool whole_drawing);

  class Keeping {
   public:
    explicit Keeping(KeptScreen& screen) : screen_(screen), keeping_(screen.BeginKeeping()) {}
    ~Keeping() {
      if (keeping_) screen_.EndKeeping(false);
    }
    Keeping(const Keeping&) = delete;
    Keeping& operator=(const Keeping&) = delete;
    void Finish() {
      if (keeping_) screen_.EndKeeping(true);
      keeping_ = false;
    }

   private:
    KeptScreen& screen_;
    bool keeping_;
  };

  struct Kept;
  std::unique_ptr<Kept> kept_;
  bool failed_ = false;  // a drawing that left pixels alone is drawn every time
};

// The whole screen and the drawing style as they stand, to put back exactly later (a move
// taken back). After a restore every watched area counts as drawn over whole, since what the
// restored picture holds there is not known.
class SavedScreen {
 public:
  SavedScreen();  // the installed graphics' screen and style, now
  ~SavedScreen();
  SavedScreen(SavedScreen&&) noexcept;
  SavedScreen& operator=(SavedScreen&&) noexcept;

  // Puts the picture and the style back on the installed graphics; the picture counts as
  // changed, so the next wait shows it.
  void Restore() const;

 private:
  std::unique_ptr<Screen> pixels_;
  graph_detail::GraphState state_;
};

// Clears the screen to black and puts colour, fill and text style back to their defaults.
// InitGraph does this; tests call it to start from a fresh screen.
void ResetGraphics();

}  // namespace zm
