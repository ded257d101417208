// Placeholder until the stack drawing arrives.
#include "draw/draw.h"

namespace zm {

int ColumnX(int row, int col) { return row == 1 ? 35 * col + 30 : 485 - 35 * col; }
void EraseStack(int, int) {}
void DrawStack(int, int, uint8_t) {}

}  // namespace zm
