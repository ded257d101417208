#pragma once

// The one table from window-system keys to the game's key codes. Keys are taken by their
// position (the USB keyboard usage number, which is what SDL's scancodes are and what a
// browser's KeyboardEvent.code names), not by the character the layout would type, so a
// Russian or any other layout plays the same: the key left of Q is always Tab.
// No window system here, so the window, the web page and the tests share it.

#include <string_view>

#include "platform/keys.h"

namespace zm {

// USB HID keyboard usage numbers (page 7) of the keys the table knows.
namespace usb {
inline constexpr int kA = 4, kZ = 29, k1 = 30, k0 = 39;
inline constexpr int kReturn = 40, kEscape = 41, kBackspace = 42, kTab = 43, kSpace = 44;
inline constexpr int kMinus = 45, kEquals = 46, kLeftBracket = 47, kRightBracket = 48,
                     kBackslash = 49, kSemicolon = 51, kApostrophe = 52, kGrave = 53, kComma = 54,
                     kPeriod = 55, kSlash = 56;
inline constexpr int kF1 = 58, kF10 = 67, kF12 = 69;
inline constexpr int kInsert = 73, kHome = 74, kPageUp = 75, kDelete = 76, kEnd = 77,
                     kPageDown = 78, kRight = 79, kLeft = 80, kDown = 81, kUp = 82;
inline constexpr int kKpDivide = 84, kKpMultiply = 85, kKpMinus = 86, kKpPlus = 87, kKpEnter = 88,
                     kKp1 = 89, kKp0 = 98, kKpPeriod = 99;
inline constexpr int kNonUsBackslash = 100, kReturn2 = 158;
}  // namespace usb

struct KeyModifiers {
  bool shift = false;
  bool caps_lock = false;
  bool num_lock = false;
};

// The key code for a key press, or 0 when the game has no code for that key (modifiers,
// F11, the Windows keys...). Letters follow Shift and Caps Lock, other printable keys Shift,
// as a PC keyboard does; the keypad gives digits when Num Lock is on and Shift is not held,
// otherwise the cursor keys.
KeyCode TranslateKey(int scancode, KeyModifiers mods);

// A key press in a web page, by the fields of its KeyboardEvent.
struct PageKey {
  std::string_view code;  // the key's position: "KeyA", "Digit1", "Numpad7", "ArrowLeft"...
  std::string_view key;   // what the layout typed: "a", "Ф", "7", "Home"...
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
  bool meta = false;
};

// The key code for a key press in a page, as TranslateKey gives it for the same key, or 0 when
// the key is not the game's: one the table does not know, Alt+Enter (the page's full screen),
// or any key held with Ctrl or Cmd (reload, new tab, copy stay the browser's). The event tells
// neither Caps Lock nor Num Lock, but what the layout typed does.
KeyCode TranslatePageKey(const PageKey& press);

}  // namespace zm
