#pragma once

// The keys as the game reads them: the two-byte codes of the PC keyboard.

#include <cstdint>

namespace zm {

// A key as a backend reports it: a character code 1..255, or kExtendedKey | scan code for a
// key that the keyboard sends as 0 followed by its scan code.
using KeyCode = uint16_t;
inline constexpr KeyCode kExtendedKey = 0x100;

// A press of the pointer (a click, a tap) as a backend reports it, among the keys:
// kPointerKey | row << 4 | col when it fell on a point of the board, kPointerKey alone when it
// fell anywhere else. The game reads it as the keys it stands for at that moment (see
// ReadKey).
inline constexpr KeyCode kPointerKey = 0x200;
constexpr KeyCode PointerOn(int row, int col) { return KeyCode(kPointerKey | row << 4 | col); }
constexpr int PointerRow(KeyCode key) { return (key >> 4) & 0xF; }
constexpr int PointerCol(KeyCode key) { return key & 0xF; }

// PC scan codes of the extended keys the game reads.
namespace scan {
inline constexpr uint8_t kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65,
                         kF8 = 66, kF9 = 67, kF10 = 68;
inline constexpr uint8_t kHome = 71, kUp = 72, kPageUp = 73, kLeft = 75, kCentre = 76, kRight = 77,
                         kEnd = 79, kDown = 80, kPageDown = 81, kInsert = 82, kDelete = 83;
}  // namespace scan

}  // namespace zm
