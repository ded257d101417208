/*
 * Turns code page 866 bytes into UTF-8 one character at a time, keeping nothing between calls.
 */
#include "platform/cp866.h"

namespace zm {

std::string Cp866ToUtf8(std::string_view cp866) {
  std::string out;
  for (const char ch : cp866) {
    const auto b = static_cast<unsigned char>(ch);
    unsigned cp = b;
    if (b >= 0x80 && b <= 0xAF) {
      cp = 0x410 + (b - 0x80);
    } else if (b >= 0xE0 && b <= 0xEF) {
      cp = 0x440 + (b - 0xE0);
    } else if (b == 0xF0) {
      cp = 0x401;
    } else if (b == 0xF1) {
      cp = 0x451;
    } else if (b >= 0x80) {
      cp = '?';
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else {
      // Two bytes are enough, as no code point here reaches 0x800: byte 0x80 becomes 0x410,
      // written D0 90.
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

}  // namespace zm
