// The runner's command line: what it accepts and the clear refusals before anything runs.
#include <gtest/gtest.h>

#include "sim.h"

namespace zm::sim {
namespace {

TEST(SimOptions, ParsesEveryOption) {
  std::string error;
  const auto o =
      ParseOptions({"--games", "3", "--seed", "42", "--keys", "space f1 right x esc", "--dice",
                    "52 33", "--max-rounds", "7", "--trace", "-", "--png", "a.png"},
                   error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->games, 3);
  EXPECT_EQ(o->seed, 42u);
  EXPECT_EQ(o->human, HumanMode::kScript);  // keys given, no --human
  const std::vector<KeyCode> keys = {32, kExtendedKey | 59, kExtendedKey | 77, 'x', 27};
  EXPECT_EQ(o->keys, keys);
  const std::vector<std::pair<uint8_t, uint8_t>> dice = {{5, 2}, {3, 3}};
  EXPECT_EQ(o->dice, dice);
  EXPECT_EQ(o->max_rounds, 7);
  EXPECT_EQ(o->trace_path, "-");
  EXPECT_EQ(o->png_path, "a.png");
}

TEST(SimOptions, KeyNames) {
  const std::pair<const char*, KeyCode> cases[] = {
      {"esc", 27},   {"tab", 9},     {"enter", 13},   {"f10", kExtendedKey | 68},
      {"up", 0x148}, {"end", 0x14F}, {"home", 0x147}, {"7", '7'}};
  for (const auto& [name, key] : cases) EXPECT_EQ(ParseKeyName(name), key) << name;
  for (const char* bad : {"f11", "f0", "ctrl", "", "ab"}) EXPECT_FALSE(ParseKeyName(bad)) << bad;
}

TEST(SimOptions, RefusesBadValuesWithAMessage) {
  const std::vector<std::vector<std::string>> bad = {
      {"--keys", "space jump"}, {"--dice", "70"}, {"--dice", "5"},      {"--dice", "123"},
      {"--games", "0"},         {"--seed", "-1"}, {"--human", "robot"}, {"--max-rounds", "x"},
      {"--colour", "red"},      {"--games"}};
  for (const auto& args : bad) {
    std::string error;
    EXPECT_FALSE(ParseOptions(args, error)) << args[0];
    EXPECT_FALSE(error.empty()) << args[0];
  }
}

TEST(SimOptions, AutoPlayerByDefaultWithoutKeys) {
  std::string error;
  EXPECT_EQ(ParseOptions({}, error)->human, HumanMode::kAuto);
}

}  // namespace
}  // namespace zm::sim
