#include "host/pointer.h"

#include <cmath>

#include "platform/screen.h"

namespace zm {

namespace {

// The field's rows meet halfway between its top (y 20) and bottom (y 330) edges.
constexpr int kRowsMeetY = 175;
// Slot s (1..12 from the left) spans x 35 s + 13 .. 35 s + 47, as its arc does.
constexpr int kSlotLeft = 48;
constexpr int kSlotWidth = 35;

}  // namespace

KeyCode PointerKeyAt(int x, int y) {
  if (!Screen::Inside(x, y) || x < kSlotLeft) return kPointerKey;
  const int slot = (x - kSlotLeft) / kSlotWidth + 1;
  if (slot > 12) return kPointerKey;
  // Row 1 runs left to right along the bottom, row 2 right to left along the top.
  return y > kRowsMeetY ? PointerOn(1, slot) : PointerOn(2, 13 - slot);
}

KeyCode PointerKeyAt(PictureRect picture, double x, double y) {
  if (picture.w <= 0 || picture.h <= 0) return kPointerKey;
  const double sx = std::floor((x - picture.x) * kScreenWidth / picture.w);
  const double sy = std::floor((y - picture.y) * kScreenHeight / picture.h);
  if (!(sx >= 0 && sy >= 0 && sx < kScreenWidth && sy < kScreenHeight)) return kPointerKey;
  return PointerKeyAt(static_cast<int>(sx), static_cast<int>(sy));
}

}  // namespace zm
