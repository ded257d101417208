#include "host/key_table.h"

namespace zm {

namespace {

constexpr KeyCode Ext(uint8_t scan_code) { return kExtendedKey | scan_code; }

// The printable keys of a US keyboard, unshifted and shifted.
struct Printable {
  int key;
  char plain, shifted;
};
constexpr Printable kPrintable[] = {
    {usb::k1, '1', '!'},           {usb::k1 + 1, '2', '@'},
    {usb::k1 + 2, '3', '#'},       {usb::k1 + 3, '4', '$'},
    {usb::k1 + 4, '5', '%'},       {usb::k1 + 5, '6', '^'},
    {usb::k1 + 6, '7', '&'},       {usb::k1 + 7, '8', '*'},
    {usb::k1 + 8, '9', '('},       {usb::k0, '0', ')'},
    {usb::kMinus, '-', '_'},       {usb::kEquals, '=', '+'},
    {usb::kLeftBracket, '[', '{'}, {usb::kRightBracket, ']', '}'},
    {usb::kBackslash, '\\', '|'},  {usb::kNonUsBackslash, '\\', '|'},
    {usb::kSemicolon, ';', ':'},   {usb::kApostrophe, '\'', '"'},
    {usb::kGrave, '`', '~'},       {usb::kComma, ',', '<'},
    {usb::kPeriod, '.', '>'},      {usb::kSlash, '/', '?'},
    {usb::kSpace, ' ', ' '},
};

// Keys whose code does not depend on any modifier.
struct Fixed {
  int key;
  KeyCode code;
};
constexpr Fixed kFixed[] = {
    {usb::kEscape, 27},
    {usb::kTab, 9},
    {usb::kReturn, 13},
    {usb::kReturn2, 13},
    {usb::kKpEnter, 13},
    {usb::kBackspace, 8},
    {usb::kKpDivide, '/'},
    {usb::kKpMultiply, '*'},
    {usb::kKpMinus, '-'},
    {usb::kKpPlus, '+'},
    {usb::kF1, Ext(scan::kF1)},
    {usb::kF1 + 1, Ext(scan::kF2)},
    {usb::kF1 + 2, Ext(scan::kF3)},
    {usb::kF1 + 3, Ext(scan::kF4)},
    {usb::kF1 + 4, Ext(scan::kF5)},
    {usb::kF1 + 5, Ext(scan::kF6)},
    {usb::kF1 + 6, Ext(scan::kF7)},
    {usb::kF1 + 7, Ext(scan::kF8)},
    {usb::kF1 + 8, Ext(scan::kF9)},
    {usb::kF1 + 9, Ext(scan::kF10)},
    {usb::kHome, Ext(scan::kHome)},
    {usb::kUp, Ext(scan::kUp)},
    {usb::kPageUp, Ext(scan::kPageUp)},
    {usb::kLeft, Ext(scan::kLeft)},
    {usb::kRight, Ext(scan::kRight)},
    {usb::kEnd, Ext(scan::kEnd)},
    {usb::kDown, Ext(scan::kDown)},
    {usb::kPageDown, Ext(scan::kPageDown)},
    {usb::kInsert, Ext(scan::kInsert)},
    {usb::kDelete, Ext(scan::kDelete)},
};

// The keypad keys that are digits with Num Lock and cursor keys without.
struct Keypad {
  int key;
  char digit;
  KeyCode cursor;
};
constexpr Keypad kKeypad[] = {
    {usb::kKp1 + 6, '7', Ext(scan::kHome)},     {usb::kKp1 + 7, '8', Ext(scan::kUp)},
    {usb::kKp1 + 8, '9', Ext(scan::kPageUp)},   {usb::kKp1 + 3, '4', Ext(scan::kLeft)},
    {usb::kKp1 + 4, '5', Ext(scan::kCentre)},   {usb::kKp1 + 5, '6', Ext(scan::kRight)},
    {usb::kKp1, '1', Ext(scan::kEnd)},          {usb::kKp1 + 1, '2', Ext(scan::kDown)},
    {usb::kKp1 + 2, '3', Ext(scan::kPageDown)}, {usb::kKp0, '0', Ext(scan::kInsert)},
    {usb::kKpPeriod, '.', Ext(scan::kDelete)},
};

}  // namespace

KeyCode TranslateKey(int scancode, KeyModifiers mods) {
  if (scancode >= usb::kA && scancode <= usb::kZ) {
    const char letter = static_cast<char>('a' + (scancode - usb::kA));
    return (mods.shift != mods.caps_lock) ? letter - 'a' + 'A' : letter;
  }
  for (const Printable& p : kPrintable) {
    if (p.key == scancode) return static_cast<uint8_t>(mods.shift ? p.shifted : p.plain);
  }
  for (const Fixed& f : kFixed) {
    if (f.key == scancode) return f.code;
  }
  for (const Keypad& k : kKeypad) {
    if (k.key == scancode) return (mods.num_lock && !mods.shift) ? k.digit : k.cursor;
  }
  return 0;
}

}  // namespace zm
