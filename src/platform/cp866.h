#pragma once

// Texts are written in UTF-8 in the source and drawn as code page 866 bytes. Cp866("...")
// converts a literal at compile time; a character outside ASCII and Cyrillic fails the build.

#include <cstddef>
#include <string>
#include <string_view>

namespace zm {

namespace cp866_detail {

// One UTF-8 sequence starting at s[i] to its code page 866 byte; advances i. Returns -1 for a
// character that code page 866 has no place for (only ASCII and Cyrillic are mapped).
constexpr int Next(const char* s, std::size_t n, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  if ((b0 & 0xE0) != 0xC0 || i + 1 >= n) {
    // Skip the whole sequence of a character beyond two bytes.
    ++i;
    while (i < n && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return -1;
  }
  const auto b1 = static_cast<unsigned char>(s[i + 1]);
  i += 2;
  const unsigned cp = ((b0 & 0x1Fu) << 6) | (b1 & 0x3Fu);
  if (cp >= 0x410 && cp <= 0x43F) return static_cast<int>(0x80 + (cp - 0x410));  // А..п
  if (cp >= 0x440 && cp <= 0x44F) return static_cast<int>(0xE0 + (cp - 0x440));  // р..я
  if (cp == 0x401) return 0xF0;                                                  // Ё
  if (cp == 0x451) return 0xF1;                                                  // ё
  return -1;
}

}  // namespace cp866_detail

template <std::size_t N>
struct Cp866Text {
  char data[N]{};
  std::size_t size = 0;
  constexpr std::string_view view() const { return {data, size}; }
  constexpr operator std::string_view() const { return view(); }
};

template <std::size_t N>
consteval Cp866Text<N> Cp866(const char (&utf8)[N]) {
  Cp866Text<N> out;
  std::size_t i = 0;
  while (i < N - 1) {
    const int c = cp866_detail::Next(utf8, N - 1, i);
    if (c < 0) throw "character not in code page 866";
    out.data[out.size++] = static_cast<char>(c);
  }
  return out;
}

// Code page 866 to UTF-8, for the console and for traces. Only ASCII and Cyrillic are mapped;
// any other byte (the box drawing among them) becomes '?'.
std::string Cp866ToUtf8(std::string_view cp866);

}  // namespace zm
