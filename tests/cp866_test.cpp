/*
 * Checks the conversion of UTF-8 literals to CP866 at compile time, and the way back to UTF-8 for
 * single bytes and a whole text.
 */
#include "platform/cp866.h"

#include <gtest/gtest.h>

namespace zm {
namespace {

TEST(Cp866, ConvertsCyrillicAtCompileTime) {
  constexpr auto title = Cp866("Земмат");
  static_assert(title.size == 6);
  EXPECT_EQ(title.view(), "\x87\xA5\xAC\xAC\xA0\xE2");
  // The small letters are not contiguous: п is 0xAF, but р goes on at 0xE0.
  constexpr auto mixed = Cp866("SPACE(пробел). Ёё");
  EXPECT_EQ(mixed.view(), "SPACE(\xAF\xE0\xAE\xA1\xA5\xAB). \xF0\xF1");
}

TEST(Cp866, RoundTripsThroughUtf8) {
  EXPECT_EQ(Cp866ToUtf8(Cp866(" Поздравпяю ! Ошибка ====   ЯяАаРр")),
            " Поздравпяю ! Ошибка ====   ЯяАаРр");
  // Every byte with a character comes back from its UTF-8 as itself; the others are '?'.
  for (int b = 1; b < 256; ++b) {
    const std::string utf8 = Cp866ToUtf8(std::string(1, static_cast<char>(b)));
    const bool mapped = b < 0x80 || b <= 0xAF || (b >= 0xE0 && b <= 0xF1);
    if (!mapped) {
      EXPECT_EQ(utf8, "?") << b;
      continue;
    }
    std::size_t i = 0;
    // Next moves i past the character it decodes, so i at the end shows the text held exactly one.
    EXPECT_EQ(cp866_detail::Next(utf8.data(), utf8.size(), i), b) << b;
    EXPECT_EQ(i, utf8.size()) << b;
  }
}

}  // namespace
}  // namespace zm
