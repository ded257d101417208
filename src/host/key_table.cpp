/*
 * Maps physical keys to key codes by looking them up in constant tables. A window's scancode goes
 * straight to TranslateKey; a page's press goes through TranslatePageKey, which finds the usage
 * number with UsageOf, works out the lock keys from the typed text and then calls TranslateKey as
 * well. Both paths thus end in the same tables, and 0 stands for no key throughout.
 */
#include "host/key_table.h"

namespace zm {

namespace {

// Marks a scan code as an extended key, the form used for keys that type no character.
constexpr KeyCode Ext(uint8_t scan_code) { return kExtendedKey | scan_code; }

// The printable keys of a US keyboard, unshifted and shifted.
struct Printable {
  int key;
  char plain, shifted;
};
// Letters are absent because TranslateKey computes them. The digits run 1 to 9 and then 0,
// following the usage numbers.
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
// The three Enter keys share code 13. The function keys stop at F10, so F11 and F12 find no entry
// and give 0.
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
// Usage numbers run from keypad 1 up to 9 and then 0, so keypad 7 is kKp1 + 6.
constexpr Keypad kKeypad[] = {
    {usb::kKp1 + 6, '7', Ext(scan::kHome)},     {usb::kKp1 + 7, '8', Ext(scan::kUp)},
    {usb::kKp1 + 8, '9', Ext(scan::kPageUp)},   {usb::kKp1 + 3, '4', Ext(scan::kLeft)},
    {usb::kKp1 + 4, '5', Ext(scan::kCentre)},   {usb::kKp1 + 5, '6', Ext(scan::kRight)},
    {usb::kKp1, '1', Ext(scan::kEnd)},          {usb::kKp1 + 1, '2', Ext(scan::kDown)},
    {usb::kKp1 + 2, '3', Ext(scan::kPageDown)}, {usb::kKp0, '0', Ext(scan::kInsert)},
    {usb::kKpPeriod, '.', Ext(scan::kDelete)},
};

// KeyboardEvent.code names the key's position; the table wants its USB usage number.
struct CodeName {
  std::string_view code;
  int usage;
};
// Only names that UsageOf cannot compute are listed; letters, digits, function keys and keypad
// digits are worked out there.
constexpr CodeName kCodes[] = {
    {"Enter", usb::kReturn},
    {"Escape", usb::kEscape},
    {"Backspace", usb::kBackspace},
    {"Tab", usb::kTab},
    {"Space", usb::kSpace},
    {"Minus", usb::kMinus},
    {"Equal", usb::kEquals},
    {"BracketLeft", usb::kLeftBracket},
    {"BracketRight", usb::kRightBracket},
    {"Backslash", usb::kBackslash},
    {"Semicolon", usb::kSemicolon},
    {"Quote", usb::kApostrophe},
    {"Backquote", usb::kGrave},
    {"Comma", usb::kComma},
    {"Period", usb::kPeriod},
    {"Slash", usb::kSlash},
    {"Insert", usb::kInsert},
    {"Home", usb::kHome},
    {"PageUp", usb::kPageUp},
    {"Delete", usb::kDelete},
    {"End", usb::kEnd},
    {"PageDown", usb::kPageDown},
    {"ArrowRight", usb::kRight},
    {"ArrowLeft", usb::kLeft},
    {"ArrowDown", usb::kDown},
    {"ArrowUp", usb::kUp},
    {"NumpadDivide", usb::kKpDivide},
    {"NumpadMultiply", usb::kKpMultiply},
    {"NumpadSubtract", usb::kKpMinus},
    {"NumpadAdd", usb::kKpPlus},
    {"NumpadEnter", usb::kKpEnter},
    {"NumpadDecimal", usb::kKpPeriod},
    {"IntlBackslash", usb::kNonUsBackslash},
};

// The number after `prefix` in `code` ("F" "12", "Digit" "0"), or -1.
int NumberAfter(std::string_view code, std::string_view prefix) {
  // One or two characters must follow the prefix, which also keeps n below 100.
  if (!code.starts_with(prefix) || code.size() == prefix.size() || code.size() > prefix.size() + 2)
    return -1;
  int n = 0;
  for (const char c : code.substr(prefix.size())) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The USB usage number of the key at `code`, or 0 for a key the table does not know.
int UsageOf(std::string_view code) {
  // The letters' usage numbers are consecutive: "KeyC" gives kA + 2, which is 6.
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
    return usb::kA + (code[3] - 'A');
  // Zero comes after nine in the usage numbers, so it needs its own case: "Digit1" gives 30 and
  // "Digit0" gives 39.
  if (const int d = NumberAfter(code, "Digit"); d >= 0 && d <= 9)
    return d == 0 ? usb::k0 : usb::k1 + d - 1;
  if (const int f = NumberAfter(code, "F"); f >= 1 && f <= 12) return usb::kF1 + f - 1;
  // Names such as "NumpadAdd" have no number, get -1 here and go on to the list below.
  if (const int d = NumberAfter(code, "Numpad"); d >= 0 && d <= 9)
    return d == 0 ? usb::kKp0 : usb::kKp1 + d - 1;
  for (const CodeName& c : kCodes) {
    if (c.code == code) return c.usage;
  }
  return 0;
}

// The case of the letter the layout typed (KeyboardEvent.key): 1 capital, -1 small, 0 not a
// Latin or Cyrillic letter. The event does not tell Caps Lock apart, but the letter does.
int LetterCase(std::string_view key) {
  // Bytes are compared as unsigned, since a plain char may be negative for the UTF-8 bytes above
  // 0x7F.
  const auto b = [&](size_t i) { return static_cast<unsigned char>(key[i]); };
  if (key.size() == 1) {
    if (b(0) >= 'A' && b(0) <= 'Z') return 1;
    if (b(0) >= 'a' && b(0) <= 'z') return -1;
  } else if (key.size() == 2) {  // UTF-8 of А..Я and Ё, а..я and ё
    if ((b(0) == 0xD0 && b(1) >= 0x90 && b(1) <= 0xAF) || (b(0) == 0xD0 && b(1) == 0x81)) return 1;
    // The small Cyrillic letters span two lead bytes: а to п follow 0xD0, р to я and ё follow
    // 0xD1.
    if ((b(0) == 0xD0 && b(1) >= 0xB0) || (b(0) == 0xD1 && (b(1) <= 0x8F || b(1) == 0x91)))
      return -1;
  }
  return 0;
}

bool IsKeypadDigit(int usage) {
  // Relies on kKp1 to kKp0 being one unbroken run, 89 to 98, with the period key just after it.
  return (usage >= usb::kKp1 && usage <= usb::kKp0) || usage == usb::kKpPeriod;
}

}  // namespace

KeyCode TranslateKey(int scancode, KeyModifiers mods) {
  if (scancode >= usb::kA && scancode <= usb::kZ) {
    const char letter = static_cast<char>('a' + (scancode - usb::kA));
    // Shift and Caps Lock cancel each other out: with both on the letter is small.
    return (mods.shift != mods.caps_lock) ? letter - 'a' + 'A' : letter;
  }
  for (const Printable& p : kPrintable) {
    if (p.key == scancode) return static_cast<uint8_t>(mods.shift ? p.shifted : p.plain);
  }
  for (const Fixed& f : kFixed) {
    if (f.key == scancode) return f.code;
  }
  for (const Keypad& k : kKeypad) {
    // Shift turns a keypad digit back into its cursor key even with Num Lock on.
    if (k.key == scancode) return (mods.num_lock && !mods.shift) ? k.digit : k.cursor;
  }
  return 0;
}

KeyCode TranslatePageKey(const PageKey& press) {
  const int usage = UsageOf(press.code);
  // Both Enter keys are refused with Alt; for other keys Alt is ignored.
  if (press.alt && (usage == usb::kReturn || usage == usb::kKpEnter)) return 0;
  if (press.ctrl || press.meta) return 0;
  KeyModifiers mods;
  mods.shift = press.shift;
  if (usage >= usb::kA && usage <= usb::kZ) {
    const int letter_case = LetterCase(press.key);
    // Caps Lock must be on when the letter's case disagrees with Shift. A typed "a" with Shift
    // held sets caps_lock, and TranslateKey then gives a small letter again. Text that is not a
    // known letter leaves it off, so Shift alone decides.
    mods.caps_lock = letter_case != 0 && (letter_case > 0) != press.shift;
  }
  if (IsKeypadDigit(usage)) {
    const std::string_view typed = press.key;
    // With Num Lock on, keypad 7 types "7"; without it the text is a name such as "Home", longer
    // than one character. The comma counts as well, for layouts whose decimal key types one,
    // though the code returned is still the table's '.'.
    mods.num_lock = typed.size() == 1 &&
                    std::string_view("0123456789.,").find(typed[0]) != std::string_view::npos;
  }
  // An unknown key arrives here as usage 0, which no table holds, so the answer is 0 too.
  return TranslateKey(usage, mods);
}

}  // namespace zm
