#include "platform/cp866.h"

#include <gtest/gtest.h>

namespace zm {
namespace {

TEST(Cp866, ConvertsCyrillicAtCompileTime) {
  constexpr auto title = Cp866("Земмат");
  static_assert(title.size == 6);
  EXPECT_EQ(title.view(), "\x87\xA5\xAC\xAC\xA0\xE2");
  constexpr auto mixed = Cp866("SPACE(пробел). Ёё");
  EXPECT_EQ(mixed.view(), "SPACE(\xAF\xE0\xAE\xA1\xA5\xAB). \xF0\xF1");
}

TEST(Cp866, RoundTripsThroughUtf8) {
  const std::string utf8 = " Поздравпяю ! Ошибка ====   ЯяАаРр";
  EXPECT_EQ(Cp866ToUtf8(Utf8ToCp866(utf8)), utf8);
  EXPECT_EQ(Utf8ToCp866("€"), "?");
}

}  // namespace
}  // namespace zm
