// The layer above the backend seam: two-character extended keys, presenting only changed
// screens, the recorded tones and the virtual clock, and the random numbers.
#include <gtest/gtest.h>

#include <set>

#include "host/headless/headless_backend.h"
#include "platform/backend.h"
#include "platform/graph.h"
#include "platform/system.h"
#include "rules/random.h"

namespace zm {
namespace {

// Each fixture test scripts a headless backend through its fields, calls the free platform
// functions, then checks what they return and what the backend counted or recorded. SetUp comes
// first because those functions take no backend argument and reach the one given to SetBackend.
// The generator tests need no fixture.
class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetBackend(&backend);
    ResetGraphics();
  }
  HeadlessBackend backend;
};

TEST_F(PlatformTest, ExtendedKeyArrivesAsZeroThenScanCode) {
  // Three scripted entries take four reads, since the extended one is read in two halves; the
  // fifth read finds the script empty and throws.
  backend.keys = {'a', KeyCode(kExtendedKey | scan::kF1), 27};
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_TRUE(KeyPressed());  // the scan code is still waiting
  EXPECT_EQ(ReadKey(), scan::kF1);
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 27);
  EXPECT_THROW(ReadKey(), ScriptEnd);
}

TEST_F(PlatformTest, KeyTestDoesNotConsume) {
  int asked = 0;
  // Empty for the first two asks, then the same key at every later one.
  backend.key_source = [&](bool) -> std::optional<KeyCode> {
    return ++asked < 3 ? std::nullopt : std::optional<KeyCode>(32);
  };
  EXPECT_FALSE(KeyPressed());
  EXPECT_FALSE(KeyPressed());
  EXPECT_TRUE(KeyPressed());
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 32);
}

TEST_F(PlatformTest, WaitsPresentOnlyAChangedScreen) {
  backend.keys = {1, 2, 3};
  ReadKey();
  const int after_first = backend.presents;
  ReadKey();
  EXPECT_EQ(backend.presents, after_first);
  SetFillStyle(kSolidFill, 4);
  Bar(0, 0, 3, 3);
  // The bar changed the screen, so this wait presents it once; the KeyPressed after it finds
  // nothing new to show.
  Delay(10);
  EXPECT_EQ(backend.presents, after_first + 1);
  KeyPressed();
  EXPECT_EQ(backend.presents, after_first + 1);
}

TEST_F(PlatformTest, TonesAreRecordedWithVirtualTime) {
  backend.now_ms = 1000;
  Sound(500);
  Delay(100);
  Sound(750);
  Delay(50);
  NoSound();
  Delay(2000);
  EXPECT_EQ(backend.now_ms, 3150u);
  // Start, frequency, length: the second Sound ends the first tone at 1100, and NoSound ends the
  // second at 1150, so the last delay lengthens neither.
  const std::vector<Tone> expected = {{1000, 500, 100}, {1100, 750, 50}};
  EXPECT_EQ(backend.Tones(), expected);
}

TEST(RandomTest, IsUniformAndRepeatable) {
  Random random(42);
  std::vector<uint32_t> first;
  for (int i = 0; i < 1000; ++i) first.push_back(random.Below(6));
  random = Random(42);
  std::array<int, 6> counts{};
  for (int i = 0; i < 1000; ++i) {
    const uint32_t r = random.Below(6);
    ASSERT_EQ(r, first[i]);
    ++counts[r];
  }
  // The seed is fixed, so these counts cannot vary from run to run.
  for (const int c : counts) EXPECT_GT(c, 120);  // about 167 each
  EXPECT_EQ(random.Below(0), 0u);
  EXPECT_EQ(random.Below(1), 0u);
}

// A copy goes on with the same numbers as the generator it was taken from.
TEST(RandomTest, ACopyGoesOnAlike) {
  Random random(9);
  // Draws before copying, so a copy that restarted from the seed would fail.
  for (int i = 0; i < 5; ++i) random.Below(6);
  Random copy = random;
  for (int i = 0; i < 100; ++i) ASSERT_EQ(copy.Below(1000), random.Below(1000));
}

TEST_F(PlatformTest, TheClockSeedIsTheBackends) {
  backend.clock_seed = 7;
  EXPECT_EQ(ClockSeed(), 7u);
}

}  // namespace
}  // namespace zm
