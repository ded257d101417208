/*
 * Keeps track of which Graphics is installed, maintains the watched areas, and implements opening,
 * closing, resetting and the simplest drawing operations. Operations reach their state through
 * Ctx(), which installs the process's own Graphics when g_context is null. Pixels are painted
 * through a Painter, whose destructor moves the screen's version and reports the drawn rectangle,
 * on the real screen to NoteDrawn, which passes it to the areas it meets.
 */
#include "platform/graph.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "platform/backend.h"
#include "platform/graph_state.h"

namespace zm {

namespace graph_detail {

Context* g_context = nullptr;

namespace {
// The Graphics installed, null while the process's own is.
Graphics* g_installed = nullptr;
// The process's own, for programs that install none; made at first use and never destroyed,
// so it outlives every area and kept drawing that refers to it.
Graphics* g_own = nullptr;
}  // namespace

// Graphics and WatchedArea name this struct as a friend, which lets the free functions here reach
// their private context pointers.
struct Access {
  static Context& Of(Graphics& g) { return *g.context_; }
  static const Context& Of(const Graphics& g) { return *g.context_; }
  static Context*& WatchedBy(WatchedArea& a) { return a.context_; }
};

// g_installed stays null although g_context is set, so InstalledGraphics still answers nullptr.
// Handing that back to SetGraphics later leads to this same Graphics again, with its picture
// intact.
Context& InstallOwn() {
  if (g_own == nullptr) g_own = new Graphics;
  g_context = &Access::Of(*g_own);
  g_installed = nullptr;
  return *g_context;
}

bool FillPaintsOnly(int colour) {
  const GraphState& st = State();
  // The hatch puts black between its lines, so it never counts as painting a single colour.
  return st.fill_pattern != kHatchFill && (st.fill_colour & 15) == colour;
}

void FillSpan(const GraphState& st, Screen& s, int x1, int x2, int y) {
  uint8_t* row = &s.pixels[y * kScreenWidth];
  if (st.fill_pattern == kHatchFill) {
    const auto colour = static_cast<uint8_t>(st.fill_colour & 15);
    if (y % 4 == 0) {
      FillRow(row + x1, x2 - x1 + 1, colour);
    } else {
      // Our hatch: a grid of lines every fourth pixel, in the fill colour over black. Off the
      // grid's rows, a dot every fourth column: 16-byte stores from a pattern in step with the
      // columns.
      uint8_t pattern[20] = {};
      // 20 bytes leave room for a 16-byte load from any of the offsets 0 to 3. With x1 = 5 the
      // load starts at pattern[1], so the coloured pattern[4] lands on column 8.
      for (int i = 0; i < 20; i += 4) pattern[i] = colour;
      const int n = x2 - x1 + 1;
      // A 16-byte store would run outside a span shorter than that, so short spans go pixel by
      // pixel.
      if (n < 16) {
        for (int x = x1; x <= x2; ++x) row[x] = x % 4 == 0 ? colour : 0;
      } else {
        // The last store ends exactly at x2 and may overlap the one before. For n = 40 the loop
        // writes bytes 0 to 31 of the span and the last store bytes 24 to 39. Both take their
        // phase from the column, so the overlap agrees.
        for (int i = 0; i < n - 16; i += 16) std::memcpy(row + x1 + i, pattern + x1 % 4, 16);
        std::memcpy(row + x2 - 15, pattern + (x2 - 15) % 4, 16);
      }
    }
  } else {
    FillRow(row + x1, x2 - x1 + 1, static_cast<uint8_t>(st.fill_colour & 15));
  }
}

void NoteDrawn(Context& c, int x1, int y1, int x2, int y2) {
  for (std::size_t i = 0; i < c.slots_used; ++i) {
    const WatchSlot& s = c.watched[i];
    // Whether the two rectangles meet depends on where each operation draws and is hard to
    // foretell: one branch on all four comparisons instead of one on each.
    const bool meets = (x1 <= s.x2) & (x2 >= s.x1) & (y1 <= s.y2) & (y2 >= s.y1);
    // A freed slot keeps the rectangle 0, 0, 0, 0, which a drawing in the top-left corner meets,
    // so the null test is needed as well.
    if (meets && s.area) s.area->Note(x1, y1, x2, y2);
  }
}

void NoteAllDrawn(Context& c) {
  for (const WatchSlot& s : c.watched) {
    if (s.area) s.area->AllDrawn();
  }
}

// The area's getters go by the installed graphics: if `c` is not the installed context, its areas
// are reported as drawn over whole.
std::vector<WatchedExtent> WatchedExtents(const Context& c) {
  std::vector<WatchedExtent> extents;
  for (const WatchSlot& s : c.watched) {
    if (!s.area) continue;
    const WatchedArea& a = *s.area;
    extents.push_back(
        {s.x1, s.y1, s.x2, s.y2, a.drawn(), a.left(), a.top(), a.right(), a.bottom()});
  }
  return extents;
}

void RestoreWatchedExtents(Context& c, const std::vector<WatchedExtent>& extents) {
  for (const WatchSlot& s : c.watched) {
    if (!s.area) continue;
    for (const WatchedExtent& e : extents) {
      if (e.x1 != s.x1 || e.y1 != s.y1 || e.x2 != s.x2 || e.y2 != s.y2) continue;
      // Note can only grow an extent, so the old one is emptied first. Forget also moves an area
      // to the installed graphics if it watches another, so `c` has to be the installed context.
      s.area->Forget();
      if (e.drawn) s.area->Note(e.left, e.top, e.right, e.bottom);
    }
  }
}

}  // namespace graph_detail

using graph_detail::Access;
using graph_detail::Context;
using graph_detail::Ctx;
using graph_detail::State;

Graphics::Graphics() : context_(std::make_unique<Context>()) {}

Graphics::~Graphics() {
  // Areas that watched this screen learn that it is gone.
  for (graph_detail::WatchSlot& s : context_->watched) {
    // Otherwise an area that outlives this Graphics would go through a dangling pointer when it
    // clears its slot.
    if (s.area) Access::WatchedBy(*s.area) = nullptr;
  }
  if (graph_detail::g_context == context_.get()) {
    // With g_context null, the next operation that calls Ctx() installs the process's own
    // Graphics.
    graph_detail::g_context = nullptr;
    graph_detail::g_installed = nullptr;
  }
}

std::vector<std::pair<std::string_view, std::size_t>> Graphics::Footprint() const {
  graph_detail::Footprint out;
  out.emplace_back("screen and state", sizeof(Context));
  std::size_t scratch = 0;
  for (const graph_detail::RecordingLevel& level : context_->recordings) {
    // Scratches are made at first use, so only the levels that have one are counted.
    if (level.scratch) scratch += sizeof(Screen);
  }
  out.emplace_back("recording scratches", scratch);
  graph_detail::AddRasterFootprint(*context_, out);
  graph_detail::AddTextFootprint(*context_, out);
  return out;
}

Screen& Graphics::screen() { return context_->screen; }
const Screen& Graphics::screen() const { return context_->screen; }

void SetGraphics(Graphics* graphics) {
  graph_detail::g_installed = graphics;
  // For nullptr the process's own Graphics is not made here; that waits until Ctx() is next
  // called.
  graph_detail::g_context = graphics ? &Access::Of(*graphics) : nullptr;
}

Graphics* InstalledGraphics() {
  return graph_detail::g_context == nullptr ? nullptr : graph_detail::g_installed;
}

void WatchedArea::Watch() {
  Context& c = Ctx();
  for (std::size_t i = 0; i < graph_detail::kMaxWatched; ++i) {
    graph_detail::WatchSlot& slot = c.watched[i];
    if (!slot.area) {
      slot = {x1_, y1_, x2_, y2_, this};
      // A high-water mark: it does not go down when an area leaves, and the freed slot is taken
      // again by a later area.
      c.slots_used = std::max(c.slots_used, i + 1);
      context_ = &c;
      return;
    }
  }
  std::abort();  // a programming error: more areas than the layer keeps
}

WatchedArea::WatchedArea(int x1, int y1, int x2, int y2) : x1_(x1), y1_(y1), x2_(x2), y2_(y2) {
  AllDrawn();
  Watch();
}

WatchedArea::~WatchedArea() {
  if (!context_) return;
  for (graph_detail::WatchSlot& slot : context_->watched) {
    if (slot.area == this) slot = {};
  }
}

// The old slot is cleared before a new one is taken; otherwise the former graphics would go on
// noting its drawings in this area. A null context_ means there is no slot to leave.
void WatchedArea::Follow() {
  if (context_) {
    for (graph_detail::WatchSlot& slot : context_->watched) {
      if (slot.area == this) slot = {};
    }
    context_ = nullptr;
  }
  AllDrawn();
  Watch();
}

Screen& TheScreen() { return Ctx().screen; }

void ResetGraphics() {
  Context& c = Ctx();
  Screen& s = c.screen;
  s.pixels.fill(0);
  // The pixels are cleared without a Painter, so the version and the watched areas are updated by
  // hand.
  ++s.version;
  graph_detail::NoteAllDrawn(c);
  // Whether the display is open is not part of the style, so it survives the reset; the last
  // result goes back to grOk with the rest.
  const bool open = State().open;
  State() = graph_detail::GraphState{};
  State().open = open;
}

void InitGraph(int& driver, int& mode, std::string_view /*driver_path*/) {
  const int result = TheBackend().OpenDisplay();
  State().result = result;
  // On failure the code also goes into `driver`, while `mode`, the picture and the open flag stay
  // as they were.
  if (result != grOk) {
    driver = result;
    return;
  }
  driver = 3;  // EGA
  mode = 1;    // its high-resolution mode, 640 x 350
  ResetGraphics();
  State().open = true;
}

int GraphResult() {
  const int result = State().result;
  State().result = grOk;
  return result;
}

std::string GraphErrorMsg(int code) {
  switch (code) {
    case grOk:
      return "No error";
    case grNotDetected:
      return "Graphics hardware not detected";
    case grFileNotFound:
      return "Device driver file not found";
    case grInvalidDriver:
      return "Invalid device driver file";
    case grNoLoadMem:
      return "Not enough memory to load driver";
    default:
      return "Graphics error (" + std::to_string(code) + ")";
  }
}

void CloseGraph() {
  // Closing twice, or without a successful InitGraph, does not reach the backend.
  if (!State().open) return;
  State().open = false;
  TheBackend().CloseDisplay();
}

int GetMaxX() { return kScreenWidth - 1; }
int GetMaxY() { return kScreenHeight - 1; }

void SetColor(int colour) { State().colour = colour & 15; }

void SetFillStyle(int pattern, int colour) {
  State().fill_pattern = pattern;
  State().fill_colour = colour & 15;
}

void PutPixel(int x, int y, int colour) {
  graph_detail::Painter p;
  p.Plot(x, y, colour);
}

// This reads the real screen even while a recording sends drawing to its scratch, so a drawing
// being recorded does not see its own pixels here.
int GetPixel(int x, int y) { return Screen::Inside(x, y) ? TheScreen().At(x, y) : 0; }

// Block needs ordered corners, hence the swaps. Any pattern but the hatch is painted solid, and
// one Painter for the whole bar moves the version once, not once a row.
void Bar(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  graph_detail::Painter p;
  const graph_detail::GraphState& st = p.state();
  if (st.fill_pattern != kHatchFill) {
    p.Block(x1, y1, x2, y2, st.fill_colour);
    return;
  }
  // Rows are clamped here so that a bar reaching far off the screen does not loop over rows nobody
  // sees; Span clips the columns.
  for (int y = std::max(y1, 0); y <= std::min(y2, kScreenHeight - 1); ++y) p.Span(x1, x2, y);
}

}  // namespace zm
