#pragma once

// State shared by the parts of the graphics layer (raster, text, images). Not for game code.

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

// Writes one pixel; (x, y) must lie on the screen. Marks the screen changed.
inline void Plot(Screen& s, int x, int y, int colour) {
  s.pixels[y * kScreenWidth + x] = static_cast<uint8_t>(colour & 15);
}

// The colour a fill with the current style gives pixel (x, y).
int FillColourAt(int x, int y);

// True when a fill with the current style paints every pixel in `colour`.
bool FillPaintsOnly(int colour);

// Fills pixels x1..x2 of row y with the current fill style; callers clip.
void FillSpan(Screen& s, int x1, int x2, int y);

}  // namespace zm::graph_detail
