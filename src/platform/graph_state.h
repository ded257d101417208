#pragma once

// State shared by the parts of the graphics layer (raster, text, images, kept drawings). Not
// for game code.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/graph.h"

namespace zm {
class Backend;
}  // namespace zm

namespace zm::graph_detail {

// Never a colour: every drawing writes colour & 15. A recording's scratch holds it wherever
// nothing is being recorded, and a screen being kept wherever the drawing has not reached yet.
inline constexpr uint8_t kUntouched = 0xFF;

// The caches of the raster operations and of the text, each defined where it is used.
struct RasterCaches;
struct TextCache;
struct CacheDeleter {
  void operator()(RasterCaches* caches) const;
  void operator()(TextCache* caches) const;
};

// A watched area's slot: the area's rectangle beside it, so an operation elsewhere passes an
// area by without reading it.
struct WatchSlot {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  WatchedArea* area = nullptr;
};
inline constexpr std::size_t kMaxWatched = 8;

// One recording under way: a scratch of its own, so a recording made while another is under
// way (a kept text inside a kept die) neither reads nor wipes the outer one's pixels, and the
// extent of what the drawing wrote there, so only that is read back.
struct RecordingLevel {
  std::unique_ptr<Screen> scratch;  // kUntouched outside a recording; made at first use
  int left = 0, top = 0, right = 0, bottom = 0;
};
// Deeper recordings are refused, the drawing then done and not kept: the game nests two (a
// kept text inside a kept die), and each level's scratch is a screen's worth.
inline constexpr std::size_t kMaxRecordingDepth = 2;

// Everything the layer keeps for one run: what a Graphics holds.
struct Context {
  Screen screen;
  GraphState state;
  // The screen drawing operations paint on: the screen itself, or the scratch of the
  // innermost recording under way.
  Screen* target = &screen;

  // The areas being watched; few, and fixed once the game runs. Only the slots up to the last
  // one used are looked at.
  std::array<WatchSlot, kMaxWatched> watched{};
  std::size_t slots_used = 0;

  std::array<RecordingLevel, kMaxRecordingDepth> recordings;
  std::size_t depth = 0;  // recordings under way

  std::unique_ptr<RasterCaches, CacheDeleter> raster;
  std::unique_ptr<TextCache, CacheDeleter> text;

  // The system layer's part of the run: the backend this graphics works through, the screen
  // version last shown through it, and characters read ahead from it (the second of an
  // extended key, those a pointer press stands for).
  Backend* backend = nullptr;
  uint64_t presented_version = ~uint64_t{0};
  std::deque<uint8_t> pending;
  // Characters handed in to be read before any of the backend's, and while they last the
  // program runs through without waiting, sounding or showing (ReplayKeys). The tone it would
  // have left sounding starts when the last of them has been read.
  std::deque<uint8_t> replay;
  bool replaying = false;
  uint32_t replay_tone = 0;
  std::function<void()> replay_at_last;
  std::function<void(uint8_t)> key_listener;
};

// Named byte counts, as Graphics::Footprint gives them.
using Footprint = std::vector<std::pair<std::string_view, std::size_t>>;
void AddRasterFootprint(const Context& c, Footprint& out);
void AddTextFootprint(const Context& c, Footprint& out);

// Installs the process's own graphics, made at its first use.
Context& InstallOwn();
inline Context& Ctx() {
  if (g_context == nullptr) [[unlikely]] {
    return InstallOwn();
  }
  return *g_context;
}

inline GraphState& State() { return Ctx().state; }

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

// True when a fill with the current style paints every pixel in `colour`.
bool FillPaintsOnly(int colour);

// Fills pixels x1..x2 of row y with the current fill style; callers clip.
void FillSpan(const GraphState& st, Screen& s, int x1, int x2, int y);

// Grows the drawn extent of every watched area of `c` that x1..x2, y1..y2 meets.
void NoteDrawn(Context& c, int x1, int y1, int x2, int y2);
// Grows the extent of what the innermost recording under way wrote on its scratch.
inline void NoteRecorded(Context& c, int x1, int y1, int x2, int y2) {
  RecordingLevel& r = c.recordings[c.depth - 1];
  r.left = std::min(r.left, x1);
  r.top = std::min(r.top, y1);
  r.right = std::max(r.right, x2);
  r.bottom = std::max(r.bottom, y2);
}
// Every watched area of `c` counts as drawn over whole: the screen was cleared.
void NoteAllDrawn(Context& c);

// A watched area's drawn extent at one moment, with the area's rectangle to know it again.
struct WatchedExtent {
  int x1, y1, x2, y2;
  bool drawn;
  int left, top, right, bottom;
};
std::vector<WatchedExtent> WatchedExtents(const Context& c);
// Puts back the extents kept of each rectangle on the areas of `c` that watch it: the extents
// belong to the picture, so an area made since, for another game on the same screen, takes
// them as well.
void RestoreWatchedExtents(Context& c, const std::vector<WatchedExtent>& extents);

// What every drawing operation paints through: it clips, and counts what one operation draws,
// so the screen's version moves once per operation and only when something landed on the
// screen, and the watched areas learn where it drew.
class Painter {
 public:
  Painter() : context_(Ctx()), screen_(*context_.target) {}
  ~Painter() {
    if (!drawn_) return;
    ++screen_.version;
    if (&screen_ == &context_.screen) {
      NoteDrawn(context_, left_, top_, right_, bottom_);
    } else {
      NoteRecorded(context_, left_, top_, right_, bottom_);
    }
  }
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  Screen& screen() { return screen_; }
  GraphState& state() { return context_.state; }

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
    FillSpan(context_.state, screen_, x1, x2, y);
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
  Context& context_;
  Screen& screen_;
  bool drawn_ = false;
  int left_ = kScreenWidth, top_ = kScreenHeight, right_ = -1, bottom_ = -1;
};

}  // namespace zm::graph_detail
