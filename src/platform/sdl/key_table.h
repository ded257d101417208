#pragma once

// The one table from window-system keys to the game's key codes. Keys are taken by their
// position (SDL scancode, the USB usage number), not by the character the layout would type,
// so a Russian or any other layout plays the same: the key left of Q is always Tab.
// No SDL here, so the tests can drive it with plain numbers.

#include "platform/backend.h"

namespace zm {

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

}  // namespace zm
