// Placeholder until the board drawing arrives.
#include "draw/draw.h"

namespace zm {

void DrawBoard() {}

}  // namespace zm
