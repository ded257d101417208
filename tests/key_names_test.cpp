// Keys and numbers written as text, as the runner's --keys and --seed and the page's ?keys= and
// ?seed= read them.
#include "host/key_names.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zm {
namespace {

TEST(KeyNames, EveryNameAndNoLookAlike) {
  // Function keys are the extended flag over a scan code: f1 is 0x100 + 59 = 0x13B, and f10 is
  // 0x100 + 68 = 0x144.
  const std::pair<const char*, KeyCode> cases[] = {
      {"esc", 27},     {"tab", 9},      {"space", 32},   {"enter", 13},    {"backspace", 8},
      {"f1", 0x13B},   {"f10", 0x144},  {"left", 0x14B}, {"right", 0x14D}, {"up", 0x148},
      {"down", 0x150}, {"home", 0x147}, {"end", 0x14F},  {"7", '7'},       {"x", 'x'},
      {"!", '!'},      {"~", '~'}};
  for (const auto& [name, key] : cases) EXPECT_EQ(ParseKeyName(name), key) << name;
  // Names match in lower case only, and f1 to f10 are the whole run. A lone blank and 0x7F fall
  // just outside the printable characters that stand for themselves, whose last is '~'.
  for (const char* bad : {"f11", "f0", "f01", "f+1", "F1", "Esc", "ctrl", "", "ab", " ", "\x7f"})
    EXPECT_FALSE(ParseKeyName(bad)) << "'" << bad << "'";
}

TEST(KeyNames, ATapIsAPointOfTheScreen) {
  // The corners 0,0 and 639,349 are valid taps too, but give plain kPointerKey.
  EXPECT_EQ(ParseKeyName("tap:65,300"), PointerOn(1, 1));
  EXPECT_EQ(ParseKeyName("tap:450,7"), PointerOn(2, 1));
  EXPECT_EQ(ParseKeyName("tap:0,0"), kPointerKey);
  EXPECT_EQ(ParseKeyName("tap:639,349"), kPointerKey);
  // 640 and 350 are each one past the last valid coordinate.
  for (const char* bad : {"tap:640,0", "tap:0,350", "tap:-1,5", "tap:5", "tap:5,", "tap:,5",
                          "tap:5,5,5", "tap: 5,5", "tap"})
    EXPECT_FALSE(ParseKeyName(bad)) << "'" << bad << "'";
}

TEST(KeyNames, AListSplitsOnAnyBlanksAndNamesTheFirstUnknownWord) {
  // An empty list is a success with no keys, so callers must test the optional, not the vector's
  // size.
  std::string bad;
  const auto keys = ParseKeyNames("  space\tf1\n right x  ", bad);
  ASSERT_TRUE(keys);
  EXPECT_EQ(*keys, (std::vector<KeyCode>{32, 0x13B, 0x14D, 'x'}));
  EXPECT_EQ(ParseKeyNames("", bad), std::vector<KeyCode>{});
  EXPECT_FALSE(ParseKeyNames("space jump esc", bad));
  EXPECT_EQ(bad, "jump");
}

TEST(KeyNames, NumbersAreDigitsAloneWithinTheirRange) {
  // One above UINT64_MAX would wrap to 0, which this range admits, so overflow has to be caught
  // while reading digits.
  EXPECT_EQ(ParseNumber("0", 0, UINT64_MAX), 0u);
  EXPECT_EQ(ParseNumber("18446744073709551615", 0, UINT64_MAX), UINT64_MAX);
  EXPECT_EQ(ParseNumber("10", 1, 10), 10u);
  EXPECT_FALSE(ParseNumber("18446744073709551616", 0, UINT64_MAX));
  // "+1" and " 1" have values within 1 to 10, so only their form rules them out.
  for (const char* bad : {"", "0", "11", "-1", "+1", " 1", "1 ", "0x10", "1e1"})
    EXPECT_FALSE(ParseNumber(bad, 1, 10)) << "'" << bad << "'";
}

}  // namespace
}  // namespace zm
