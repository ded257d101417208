// Kept drawings: recorded once on a scratch screen, stamped as runs of pixels.
#include <algorithm>
#include <cstring>

#include "platform/graph.h"
#include "platform/graph_state.h"

namespace zm {

namespace {

using graph_detail::Context;
using graph_detail::kUntouched;

// Copies n bytes of a run. Runs are a few to a few dozen pixels, where a library memcpy spends
// more time choosing than copying: overlapping word copies instead.
inline void CopyRun(uint8_t* to, const uint8_t* from, int n) {
  if (n >= 16) {
    for (int i = 0; i < n - 16; i += 16) std::memcpy(to + i, from + i, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else {
    for (int i = 0; i < n; ++i) to[i] = from[i];
  }
}

}  // namespace

KeptDrawing::Recording::Recording() {
  Context& c = graph_detail::Ctx();
  if (c.depth == graph_detail::kMaxRecordingDepth) return;
  graph_detail::RecordingLevel& level = c.recordings[c.depth];
  if (!level.scratch) {
    level.scratch = std::make_unique<Screen>();
    level.scratch->pixels.fill(kUntouched);
  }
  level.left = kScreenWidth, level.top = kScreenHeight, level.right = -1, level.bottom = -1;
  context_ = &c;
  target_ = c.target;
  state_ = c.state;
  c.target = level.scratch.get();
  ++c.depth;
}

KeptDrawing::Recording::~Recording() {
  if (!context_) return;
  Context& c = *context_;
  graph_detail::RecordingLevel& level = c.recordings[c.depth - 1];
  if (!read_) {
    // The drawing ended early: what it wrote is dropped, so the scratch is clear for the next.
    for (int py = std::max(level.top, 0); py <= std::min(level.bottom, kScreenHeight - 1); ++py) {
      const int from = std::max(level.left, 0);
      const int to = std::min(level.right, kScreenWidth - 1);
      if (from <= to) {
        std::memset(&level.scratch->pixels[py * kScreenWidth + from], kUntouched,
                    static_cast<std::size_t>(to - from + 1));
      }
    }
  }
  --c.depth;
  c.target = target_;
  c.state = state_;
}

bool KeptDrawing::Recording::Keep(KeptDrawing& kept, int x, int y) {
  read_ = true;
  const graph_detail::RecordingLevel& level = context_->recordings[context_->depth - 1];
  return kept.ReadBack(*level.scratch, level.left, level.top, level.right, level.bottom, x, y);
}

// What the drawing wrote is read from the scratch, and the scratch is left as it was found:
// untouched everywhere.
bool KeptDrawing::ReadBack(Screen& scratch, int x1, int y1, int x2, int y2, int x, int y) {
  runs_.clear();
  colours_.clear();
  stride_ = 0;
  kept_ = false;
  bool cut = false;
  left_ = kScreenWidth, top_ = kScreenHeight, right_ = -1, bottom_ = -1;
  for (int py = std::max(y1, 0); py <= std::min(y2, kScreenHeight - 1); ++py) {
    uint8_t* row = &scratch.pixels[py * kScreenWidth];
    for (int px = std::max(x1, 0); px <= std::min(x2, kScreenWidth - 1);) {
      if (row[px] == kUntouched) {
        ++px;
        continue;
      }
      const int start = px;
      while (px < kScreenWidth && row[px] != kUntouched) ++px;
      if (start == 0 || px == kScreenWidth || py == 0 || py == kScreenHeight - 1) cut = true;
      runs_.push_back({static_cast<int16_t>(start - x), static_cast<int16_t>(py - y),
                       static_cast<uint16_t>(px - start), static_cast<uint32_t>(colours_.size())});
      colours_.insert(colours_.end(), row + start, row + px);
      std::memset(row + start, kUntouched, static_cast<std::size_t>(px - start));
      left_ = std::min(left_, start - x);
      right_ = std::max(right_, px - 1 - x);
      top_ = std::min(top_, py - y);
      bottom_ = std::max(bottom_, py - y);
    }
  }
  if (cut || runs_.empty()) {
    runs_.clear();
    colours_.clear();
    return false;
  }
  const int width = right_ - left_ + 1;
  stride_ = (width + 15) / 16 * 16;
  const auto box_size = static_cast<std::size_t>(stride_ * (bottom_ - top_ + 1));
  box_colours_.assign(box_size, 0);
  box_mask_.assign(box_size, 0);
  box_rows_.assign(static_cast<std::size_t>(bottom_ - top_ + 1), BoxRow{0, 0, true});
  for (const Run& r : runs_) {
    const auto at = static_cast<std::size_t>((r.dy - top_) * stride_ + r.dx - left_);
    std::memcpy(&box_colours_[at], &colours_[r.first], r.length);
    std::memset(&box_mask_[at], 0xFF, r.length);
    // Runs come row by row, left to right.
    BoxRow& row = box_rows_[static_cast<std::size_t>(r.dy - top_)];
    const int start = r.dx - left_;
    if (row.length == 0) {
      row = {static_cast<int16_t>(start), static_cast<int16_t>(r.length), true};
    } else {
      row.length = static_cast<int16_t>(start + r.length - row.start);
      row.whole = false;
    }
  }
  kept_ = true;
  return true;
}

bool KeptDrawing::BlendRows(int x, int y, int first_row, int last_row, int cover) const {
  const int left = x + left_;
  if (stride_ == 0 || left < 0 || left + stride_ > kScreenWidth || y + top_ < 0 ||
      y + bottom_ >= kScreenHeight) {
    return false;
  }
  graph_detail::Painter p;
  first_row = std::max(first_row, y + top_);
  last_row = std::min(last_row, y + bottom_);
  if (first_row > last_row) return true;
  const auto from = static_cast<std::size_t>((first_row - y - top_) * stride_);
  const uint8_t* colours = box_colours_.data() + from;
  const uint8_t* mask = box_mask_.data() + from;
  const BoxRow* box_row = &box_rows_[static_cast<std::size_t>(first_row - y - top_)];
  uint8_t* to = &p.screen().pixels[first_row * kScreenWidth + left];
  const auto c = static_cast<uint8_t>(cover & 15);
  for (int row = first_row; row <= last_row; ++row, ++box_row) {
    if (box_row->whole) {
      // One run: written without reading the screen.
      if (cover < 0) {
        CopyRun(to + box_row->start, colours + box_row->start, box_row->length);
      } else {
        graph_detail::FillRow(to + box_row->start, box_row->length, c);
      }
    } else {
      // Sixteen pixels at a time, the whole width of the box: a pixel the drawing did not
      // write is written back as it was.
      using Chunk = uint8_t __attribute__((vector_size(16)));
      const Chunk fill = Chunk{} + c;
      for (int i = 0; i < stride_; i += 16) {
        Chunk pixels, keep, drawn;
        std::memcpy(&pixels, to + i, 16);
        std::memcpy(&keep, mask + i, 16);
        if (cover < 0) {
          std::memcpy(&drawn, colours + i, 16);
        } else {
          drawn = fill & keep;
        }
        pixels = (pixels & ~keep) | drawn;
        std::memcpy(to + i, &pixels, 16);
      }
    }
    to += kScreenWidth;
    colours += stride_;
    mask += stride_;
  }
  p.MarkDrawn(x + left_, first_row, x + right_, last_row);
  return true;
}

template <typename WriteFn>
void KeptDrawing::ForEachRun(int x, int y, int first_row, int last_row, WriteFn write) const {
  graph_detail::Painter p;
  if (runs_.empty()) return;
  uint8_t* pixels = p.screen().pixels.data();
  first_row = std::max({first_row, y + top_, 0});
  last_row = std::min({last_row, y + bottom_, kScreenHeight - 1});
  if (first_row > last_row) return;
  if (x + left_ >= 0 && x + right_ < kScreenWidth) {
    uint8_t* origin = pixels + y * kScreenWidth + x;
    for (const Run& r : runs_) {
      if (y + r.dy < first_row || y + r.dy > last_row) continue;
      write(origin + r.dy * kScreenWidth + r.dx, r, 0, r.length);
    }
    p.MarkDrawn(x + left_, first_row, x + right_, last_row);
    return;
  }
  for (const Run& r : runs_) {
    const int py = y + r.dy;
    if (py < first_row || py > last_row) continue;
    const int from = std::max(x + r.dx, 0);
    const int to = std::min(x + r.dx + r.length, kScreenWidth);
    if (from >= to) continue;
    write(pixels + py * kScreenWidth + from, r, from - x - r.dx, to - from);
    p.MarkDrawn(from, py, to - 1, py);
  }
}

void KeptDrawing::Stamp(int x, int y) const {
  if (BlendRows(x, y, 0, kScreenHeight - 1, -1)) return;
  ForEachRun(x, y, 0, kScreenHeight - 1, [this](uint8_t* to, const Run& r, int skip, int length) {
    CopyRun(to, &colours_[r.first + static_cast<uint32_t>(skip)], length);
  });
}

void KeptDrawing::StampRows(int x, int y, int first_row, int last_row) const {
  if (BlendRows(x, y, first_row, last_row, -1)) return;
  ForEachRun(x, y, first_row, last_row, [this](uint8_t* to, const Run& r, int skip, int length) {
    CopyRun(to, &colours_[r.first + static_cast<uint32_t>(skip)], length);
  });
}

void KeptDrawing::Cover(int x, int y, int colour) const {
  if (BlendRows(x, y, 0, kScreenHeight - 1, colour & 15)) return;
  const auto c = static_cast<uint8_t>(colour & 15);
  ForEachRun(x, y, 0, kScreenHeight - 1, [c](uint8_t* to, const Run&, int, int length) {
    graph_detail::FillRow(to, length, c);
  });
}

std::size_t KeptDrawing::Bytes() const {
  return sizeof(*this) + runs_.capacity() * sizeof(Run) + colours_.capacity() +
         box_colours_.capacity() + box_mask_.capacity() + box_rows_.capacity() * sizeof(BoxRow);
}

struct KeptScreen::Kept {
  std::vector<uint8_t> under;   // the screen before the first drawing, while it is drawn
  std::vector<uint8_t> pixels;  // the picture; empty until kept
  graph_detail::GraphState after;
  std::vector<graph_detail::WatchedExtent> extents;
};

KeptScreen::KeptScreen() = default;
KeptScreen::~KeptScreen() = default;

bool KeptScreen::kept() const { return kept_ && !kept_->pixels.empty(); }

bool KeptScreen::Copy() {
  Context& c = graph_detail::Ctx();
  if (!kept() || c.target != &c.screen) return false;
  Screen& s = c.screen;
  std::memcpy(s.pixels.data(), kept_->pixels.data(), s.pixels.size());
  ++s.version;
  // The drawing covers every watched area; it leaves the ones it forgot as it left them.
  graph_detail::NoteAllDrawn(c);
  graph_detail::RestoreWatchedExtents(c, kept_->extents);
  c.state = kept_->after;
  return true;
}

bool KeptScreen::BeginKeeping() {
  Context& c = graph_detail::Ctx();
  if (failed_ || kept() || c.target != &c.screen) return false;
  if (!kept_) kept_ = std::make_unique<Kept>();
  Screen& s = c.screen;
  kept_->under.assign(s.pixels.begin(), s.pixels.end());
  // The drawing reads nothing of the screen: what it leaves untouched shows afterwards.
  s.pixels.fill(kUntouched);
  return true;
}

void KeptScreen::EndKeeping(bool whole_drawing) {
  Context& c = graph_detail::Ctx();
  Screen& s = c.screen;
  bool whole = true;
  for (std::size_t i = 0; i < s.pixels.size(); ++i) {
    if (s.pixels[i] != kUntouched) continue;
    s.pixels[i] = kept_->under[i];
    whole = false;
  }
  std::vector<uint8_t>().swap(kept_->under);
  if (!whole_drawing) return;
  if (!whole) {
    failed_ = true;
    return;
  }
  kept_->pixels.assign(s.pixels.begin(), s.pixels.end());
  kept_->after = c.state;
  kept_->extents = graph_detail::WatchedExtents(c);
}

}  // namespace zm
