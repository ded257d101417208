// Placeholder: lines, outlines, arcs, ellipses, flood fill and images arrive with the raster
// work. They draw nothing yet.
#include "platform/graph.h"

namespace zm {

void Line(int, int, int, int) {}
void Rectangle(int, int, int, int) {}
void Arc(int, int, int, int, int) {}
void Ellipse(int, int, int, int, int, int) {}
void FillEllipse(int, int, int, int) {}
void FloodFill(int, int, int) {}
std::size_t ImageSize(int, int, int, int) { return 0; }
void GetImage(int, int, int, int, void*) {}
void PutImage(int, int, const void*) {}

}  // namespace zm
