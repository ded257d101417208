#include "platform/sdl/key_table.h"

#include <SDL_scancode.h>

namespace zm {

namespace {

constexpr KeyCode Ext(uint8_t scan_code) { return kExtendedKey | scan_code; }

// The printable keys of a US keyboard, unshifted and shifted.
struct Printable {
  SDL_Scancode key;
  char plain, shifted;
};
constexpr Printable kPrintable[] = {
    {SDL_SCANCODE_1, '1', '!'},           {SDL_SCANCODE_2, '2', '@'},
    {SDL_SCANCODE_3, '3', '#'},           {SDL_SCANCODE_4, '4', '$'},
    {SDL_SCANCODE_5, '5', '%'},           {SDL_SCANCODE_6, '6', '^'},
    {SDL_SCANCODE_7, '7', '&'},           {SDL_SCANCODE_8, '8', '*'},
    {SDL_SCANCODE_9, '9', '('},           {SDL_SCANCODE_0, '0', ')'},
    {SDL_SCANCODE_MINUS, '-', '_'},       {SDL_SCANCODE_EQUALS, '=', '+'},
    {SDL_SCANCODE_LEFTBRACKET, '[', '{'}, {SDL_SCANCODE_RIGHTBRACKET, ']', '}'},
    {SDL_SCANCODE_BACKSLASH, '\\', '|'},  {SDL_SCANCODE_NONUSBACKSLASH, '\\', '|'},
    {SDL_SCANCODE_SEMICOLON, ';', ':'},   {SDL_SCANCODE_APOSTROPHE, '\'', '"'},
    {SDL_SCANCODE_GRAVE, '`', '~'},       {SDL_SCANCODE_COMMA, ',', '<'},
    {SDL_SCANCODE_PERIOD, '.', '>'},      {SDL_SCANCODE_SLASH, '/', '?'},
    {SDL_SCANCODE_SPACE, ' ', ' '},
};

// Keys whose code does not depend on any modifier.
struct Fixed {
  SDL_Scancode key;
  KeyCode code;
};
constexpr Fixed kFixed[] = {
    {SDL_SCANCODE_ESCAPE, 27},
    {SDL_SCANCODE_TAB, 9},
    {SDL_SCANCODE_RETURN, 13},
    {SDL_SCANCODE_RETURN2, 13},
    {SDL_SCANCODE_KP_ENTER, 13},
    {SDL_SCANCODE_BACKSPACE, 8},
    {SDL_SCANCODE_KP_DIVIDE, '/'},
    {SDL_SCANCODE_KP_MULTIPLY, '*'},
    {SDL_SCANCODE_KP_MINUS, '-'},
    {SDL_SCANCODE_KP_PLUS, '+'},
    {SDL_SCANCODE_F1, Ext(scan::kF1)},
    {SDL_SCANCODE_F2, Ext(scan::kF2)},
    {SDL_SCANCODE_F3, Ext(scan::kF3)},
    {SDL_SCANCODE_F4, Ext(scan::kF4)},
    {SDL_SCANCODE_F5, Ext(scan::kF5)},
    {SDL_SCANCODE_F6, Ext(scan::kF6)},
    {SDL_SCANCODE_F7, Ext(scan::kF7)},
    {SDL_SCANCODE_F8, Ext(scan::kF8)},
    {SDL_SCANCODE_F9, Ext(scan::kF9)},
    {SDL_SCANCODE_F10, Ext(scan::kF10)},
    {SDL_SCANCODE_HOME, Ext(scan::kHome)},
    {SDL_SCANCODE_UP, Ext(scan::kUp)},
    {SDL_SCANCODE_PAGEUP, Ext(scan::kPageUp)},
    {SDL_SCANCODE_LEFT, Ext(scan::kLeft)},
    {SDL_SCANCODE_RIGHT, Ext(scan::kRight)},
    {SDL_SCANCODE_END, Ext(scan::kEnd)},
    {SDL_SCANCODE_DOWN, Ext(scan::kDown)},
    {SDL_SCANCODE_PAGEDOWN, Ext(scan::kPageDown)},
    {SDL_SCANCODE_INSERT, Ext(scan::kInsert)},
    {SDL_SCANCODE_DELETE, Ext(scan::kDelete)},
};

// The keypad keys that are digits with Num Lock and cursor keys without.
struct Keypad {
  SDL_Scancode key;
  char digit;
  KeyCode cursor;
};
constexpr Keypad kKeypad[] = {
    {SDL_SCANCODE_KP_7, '7', Ext(scan::kHome)},        {SDL_SCANCODE_KP_8, '8', Ext(scan::kUp)},
    {SDL_SCANCODE_KP_9, '9', Ext(scan::kPageUp)},      {SDL_SCANCODE_KP_4, '4', Ext(scan::kLeft)},
    {SDL_SCANCODE_KP_5, '5', Ext(scan::kCentre)},      {SDL_SCANCODE_KP_6, '6', Ext(scan::kRight)},
    {SDL_SCANCODE_KP_1, '1', Ext(scan::kEnd)},         {SDL_SCANCODE_KP_2, '2', Ext(scan::kDown)},
    {SDL_SCANCODE_KP_3, '3', Ext(scan::kPageDown)},    {SDL_SCANCODE_KP_0, '0', Ext(scan::kInsert)},
    {SDL_SCANCODE_KP_PERIOD, '.', Ext(scan::kDelete)},
};

}  // namespace

KeyCode TranslateKey(int scancode, KeyModifiers mods) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    const char letter = static_cast<char>('a' + (scancode - SDL_SCANCODE_A));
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
