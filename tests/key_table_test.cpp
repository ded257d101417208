// The key table as both hosts reach it: the window by SDL's scancodes, the page by the fields of
// its keyboard events.
#include "host/key_table.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <string>

namespace zm {
namespace {

constexpr KeyCode Ext(int scan_code) { return KeyCode(kExtendedKey | scan_code); }

// Every key the game reads, by the scancode of the key, with Num Lock off.
TEST(KeyTable, EveryKeyTheGameReadsIsMapped) {
  const KeyModifiers none;
  struct Case {
    SDL_Scancode key;
    KeyCode code;
  } cases[] = {
      {SDL_SCANCODE_ESCAPE, 27},        {SDL_SCANCODE_TAB, 9},
      {SDL_SCANCODE_SPACE, 32},         {SDL_SCANCODE_RETURN, 13},
      {SDL_SCANCODE_KP_ENTER, 13},      {SDL_SCANCODE_BACKSPACE, 8},
      {SDL_SCANCODE_F1, Ext(59)},       {SDL_SCANCODE_F9, Ext(67)},
      {SDL_SCANCODE_F10, Ext(68)},      {SDL_SCANCODE_UP, Ext(72)},
      {SDL_SCANCODE_DOWN, Ext(80)},     {SDL_SCANCODE_LEFT, Ext(75)},
      {SDL_SCANCODE_RIGHT, Ext(77)},    {SDL_SCANCODE_HOME, Ext(71)},
      {SDL_SCANCODE_END, Ext(79)},      {SDL_SCANCODE_PAGEUP, Ext(73)},
      {SDL_SCANCODE_PAGEDOWN, Ext(81)}, {SDL_SCANCODE_INSERT, Ext(82)},
      {SDL_SCANCODE_DELETE, Ext(83)},   {SDL_SCANCODE_KP_8, Ext(72)},
      {SDL_SCANCODE_KP_2, Ext(80)},     {SDL_SCANCODE_KP_4, Ext(75)},
      {SDL_SCANCODE_KP_6, Ext(77)},     {SDL_SCANCODE_KP_7, Ext(71)},
      {SDL_SCANCODE_KP_1, Ext(79)},     {SDL_SCANCODE_KP_5, Ext(76)},
  };
  for (const Case& c : cases) EXPECT_EQ(TranslateKey(c.key, none), c.code) << "scancode " << c.key;
  for (int f = 0; f < 10; ++f) EXPECT_EQ(TranslateKey(SDL_SCANCODE_F1 + f, none), Ext(59 + f));
}

TEST(KeyTable, PrintableKeysFollowShiftCapsLockAndNumLock) {
  KeyModifiers shift, caps, num, num_shift;
  shift.shift = true;
  caps.caps_lock = true;
  num.num_lock = true;
  num_shift.num_lock = num_shift.shift = true;
  const KeyModifiers none;
  EXPECT_EQ(TranslateKey(SDL_SCANCODE_A, none), 'a');
  EXPECT_EQ(TranslateKey(SDL_SCANCODE_Z, shift), 'Z');
  EXPECT_EQ(TranslateKey(SDL_SCANCODE_Q, caps), 'Q');
  EXPECT_EQ(TranslateKey(SDL_SCANCODE_Q, KeyModifiers{true, true, false}), 'q');
  EXPECT_EQ(TranslateKey(SDL_SCANCODE_1, none), '1');
  EXPECT_EQ(TranslateKey(SDL_SCANCODE_1, shift), '!');
  EXPECT_EQ(TranslateKey(SDL_SCANCODE_1, caps), '1');  // Caps Lock leaves digits alone
  EXPECT_EQ(TranslateKey(SDL_SCANCODE_SLASH, shift), '?');
  EXPECT_EQ(TranslateKey(SDL_SCANCODE_KP_8, num), '8');
  EXPECT_EQ(TranslateKey(SDL_SCANCODE_KP_8, num_shift), Ext(72));
  EXPECT_EQ(TranslateKey(SDL_SCANCODE_KP_PERIOD, num), '.');
  EXPECT_EQ(TranslateKey(SDL_SCANCODE_KP_ENTER, num), 13);
  // Keys the old keyboard had no code for give nothing.
  for (SDL_Scancode k : {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_LCTRL, SDL_SCANCODE_F11,
                         SDL_SCANCODE_LGUI, SDL_SCANCODE_UNKNOWN}) {
    EXPECT_EQ(TranslateKey(k, none), 0) << "scancode " << k;
  }
}

// The page names each key by its position as the window does, so both give the same code.
TEST(KeyTable, PageKeysByPositionMatchTheWindowsKeys) {
  struct Case {
    const char* code;
    SDL_Scancode key;
  } cases[] = {
      {"KeyA", SDL_SCANCODE_A},
      {"KeyZ", SDL_SCANCODE_Z},
      {"Digit1", SDL_SCANCODE_1},
      {"Digit0", SDL_SCANCODE_0},
      {"F1", SDL_SCANCODE_F1},
      {"F10", SDL_SCANCODE_F10},
      {"Enter", SDL_SCANCODE_RETURN},
      {"NumpadEnter", SDL_SCANCODE_KP_ENTER},
      {"Escape", SDL_SCANCODE_ESCAPE},
      {"Backspace", SDL_SCANCODE_BACKSPACE},
      {"Tab", SDL_SCANCODE_TAB},
      {"Space", SDL_SCANCODE_SPACE},
      {"Minus", SDL_SCANCODE_MINUS},
      {"Equal", SDL_SCANCODE_EQUALS},
      {"BracketLeft", SDL_SCANCODE_LEFTBRACKET},
      {"BracketRight", SDL_SCANCODE_RIGHTBRACKET},
      {"Backslash", SDL_SCANCODE_BACKSLASH},
      {"IntlBackslash", SDL_SCANCODE_NONUSBACKSLASH},
      {"Semicolon", SDL_SCANCODE_SEMICOLON},
      {"Quote", SDL_SCANCODE_APOSTROPHE},
      {"Backquote", SDL_SCANCODE_GRAVE},
      {"Comma", SDL_SCANCODE_COMMA},
      {"Period", SDL_SCANCODE_PERIOD},
      {"Slash", SDL_SCANCODE_SLASH},
      {"Insert", SDL_SCANCODE_INSERT},
      {"Delete", SDL_SCANCODE_DELETE},
      {"Home", SDL_SCANCODE_HOME},
      {"End", SDL_SCANCODE_END},
      {"PageUp", SDL_SCANCODE_PAGEUP},
      {"PageDown", SDL_SCANCODE_PAGEDOWN},
      {"ArrowLeft", SDL_SCANCODE_LEFT},
      {"ArrowRight", SDL_SCANCODE_RIGHT},
      {"ArrowUp", SDL_SCANCODE_UP},
      {"ArrowDown", SDL_SCANCODE_DOWN},
      {"NumpadDivide", SDL_SCANCODE_KP_DIVIDE},
      {"NumpadMultiply", SDL_SCANCODE_KP_MULTIPLY},
      {"NumpadSubtract", SDL_SCANCODE_KP_MINUS},
      {"NumpadAdd", SDL_SCANCODE_KP_PLUS},
  };
  for (const Case& c : cases) {
    for (const bool shift : {false, true}) {
      PageKey press;
      press.code = c.code;
      press.shift = shift;
      KeyModifiers mods;
      mods.shift = shift;
      EXPECT_EQ(TranslatePageKey(press), TranslateKey(c.key, mods))
          << c.code << (shift ? " with Shift" : "");
    }
  }
  // Keys the game has no code for, and names that only look like known ones.
  for (const char* code : {"F11", "F12", "ShiftLeft", "ControlLeft", "MetaLeft", "Keya", "KeyAA",
                           "Key", "Digit", "Digit10", "F0", "F1x", "Numpad", "Numpad10", ""}) {
    PageKey press;
    press.code = code;
    EXPECT_EQ(TranslatePageKey(press), 0) << "'" << code << "'";
  }
}

// A page's key event tells neither lock; the character typed does.
TEST(KeyTable, PageReadsCapsLockAndNumLockFromTheCharacterTyped) {
  struct Case {
    const char* code;
    const char* key;
    bool shift;
    KeyCode want;
  } cases[] = {
      {"KeyQ", "q", false, 'q'},
      {"KeyQ", "Q", true, 'Q'},
      {"KeyQ", "Q", false, 'Q'},  // Caps Lock
      {"KeyQ", "q", true, 'q'},   // Caps Lock and Shift
      // A Russian layout: the letter on the key tells its case all the same.
      {"KeyQ", "й", false, 'q'},
      {"KeyQ", "Й", false, 'Q'},
      {"KeyQ", "й", true, 'q'},
      {"Backquote", "ё", false, '`'},
      {"KeyA", "ф", false, 'a'},
      {"KeyA", "Ф", true, 'A'},
      {"KeyA", "Ё", false, 'A'},
      {"KeyA", "я", false, 'a'},
      {"KeyA", "Я", false, 'A'},
      // A key that types no letter: Shift alone decides.
      {"KeyA", "Dead", false, 'a'},
      {"KeyA", "Dead", true, 'A'},
      {"Digit1", "1", false, '1'},
      {"Digit1", "!", true, '!'},
      // The keypad: a digit or the decimal sign typed means Num Lock.
      {"Numpad8", "8", false, '8'},
      {"Numpad8", "ArrowUp", false, Ext(72)},
      {"Numpad8", "ArrowUp", true, Ext(72)},
      {"Numpad5", "Clear", false, Ext(76)},
      {"Numpad0", "0", false, '0'},
      {"NumpadDecimal", ".", false, '.'},
      {"NumpadDecimal", ",", false, '.'},  // a layout with a decimal comma
      {"NumpadDecimal", "Delete", false, Ext(83)},
  };
  for (const Case& c : cases) {
    PageKey press;
    press.code = c.code;
    press.key = c.key;
    press.shift = c.shift;
    EXPECT_EQ(TranslatePageKey(press), c.want)
        << c.code << " '" << c.key << "'" << (c.shift ? " with Shift" : "");
  }
}

// Keys held with Ctrl or Cmd stay the browser's, Alt+Enter the page's; other Alt keys play.
TEST(KeyTable, PageLeavesTheBrowsersAndThePagesOwnKeys) {
  const auto with = [](const char* code, const char* key, bool alt, bool ctrl, bool meta) {
    PageKey press;
    press.code = code;
    press.key = key;
    press.alt = alt;
    press.ctrl = ctrl;
    press.meta = meta;
    return TranslatePageKey(press);
  };
  EXPECT_EQ(with("Enter", "Enter", true, false, false), 0);
  EXPECT_EQ(with("NumpadEnter", "Enter", true, false, false), 0);
  EXPECT_EQ(with("KeyR", "r", false, true, false), 0);
  EXPECT_EQ(with("KeyT", "t", false, false, true), 0);
  EXPECT_EQ(with("F1", "F1", false, true, false), 0);
  EXPECT_EQ(with("Enter", "Enter", false, false, false), 13);
  EXPECT_EQ(with("KeyX", "x", true, false, false), 'x');
  EXPECT_EQ(with("Space", " ", true, false, false), ' ');
}

}  // namespace
}  // namespace zm
