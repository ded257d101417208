// The dice: the roll with the computer's crowded-head adjustment and doubles, and the dice
// boxes at each side's place.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "rules/observer.h"
#include "rules/rules.h"
#include "support/board_fixture.h"

namespace zm {
namespace {

using Dice = BoardTest;

int PlaceY(int player) { return player == kHuman ? 250 : 80; }

// The yellow pixels of a Triplex digit written on its own at (0, 0), as offsets.
std::vector<std::pair<int, int>> DigitShape(int value) {
  ResetGraphics();
  SetColor(14);
  SetTextStyle(kTriplexFont, kHorizDir, 1);
  OutTextXY(0, 0, std::string(1, static_cast<char>('0' + value)));
  std::vector<std::pair<int, int>> shape;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      if (TheScreen().At(x, y) == 14) shape.emplace_back(x, y);
    }
  }
  return shape;
}

// The yellow pixels around a box, as offsets from where its digit is written.
std::vector<std::pair<int, int>> YellowNear(const BoardTest::Pixels& screen, int x0, int y0) {
  std::vector<std::pair<int, int>> shape;
  for (int y = y0; y < y0 + 40; ++y) {
    for (int x = x0; x < x0 + 40; ++x) {
      if (screen[y * kScreenWidth + x] == 14) shape.emplace_back(x - x0, y - y0);
    }
  }
  return shape;
}

// The boxes of a place cover exactly x 520..550 and 580..610, y top..top + 25, in `colour`
// (yellow digit pixels allowed in blue boxes); around them lies the cyan background.
void ExpectBoxes(const BoardTest::Pixels& screen, int top, int colour) {
  for (int y = top - 1; y <= top + 26; ++y) {
    for (int x = 519; x <= 611; ++x) {
      const bool inside =
          y >= top && y <= top + 25 && ((x >= 520 && x <= 550) || (x >= 580 && x <= 610));
      const int got = screen[y * kScreenWidth + x];
      if (inside) {
        ASSERT_TRUE(got == colour || (colour == 1 && got == 14)) << x << "," << y << ": " << got;
      } else {
        ASSERT_EQ(got, 3) << x << "," << y;
      }
    }
  }
}

TEST_F(Dice, BoxesShowAtTheRollersPlaceAndWipeTheOthers) {
  const struct {
    uint8_t player, die1, die2;
  } steps[] = {
      {kComputer, 5, 2},  // the first roll of a run: the human's place is cyan on cyan
      {kHuman, 4, 4},     // a double: two boxes, the same digit
      {kHuman, 4, 6},    {kHuman, 6, 4},  // the human's exchange: same place, digits swapped
      {kComputer, 1, 3},
  };
  Game.Dice[3] = Game.Dice[4] = 9;
  for (const auto& s : steps) {
    SCOPED_TRACE("player " + std::to_string(s.player) + " dice " + std::to_string(s.die1) +
                 std::to_string(s.die2));
    Game.CurrentPlayer = s.player;
    Game.RolledDie1 = s.die1;
    Game.RolledDie2 = s.die2;
    ShowDice(Game);
    const Pixels screen = Shot();
    const int own = PlaceY(s.player);
    ExpectBoxes(screen, own, 1);
    ExpectBoxes(screen, PlaceY(3 - s.player), 3);
    EXPECT_EQ(YellowNear(screen, 530, own + 3), DigitShape(s.die1));
    EXPECT_EQ(YellowNear(screen, 590, own + 3), DigitShape(s.die2));
    EXPECT_FALSE(DigitShape(s.die1).empty());
    ResetGraphics();
    for (std::size_t i = 0; i < screen.size(); ++i) TheScreen().pixels[i] = screen[i];
  }
}

// Scripts the two raw values of the next roll and keeps what the roll reported.
struct ScriptedRoll : GameObserver {
  uint8_t die1 = 0, die2 = 0;
  uint8_t reported1 = 0, reported2 = 0;
  int rolls = 0;
  void OnRawRoll(const GameState&, uint8_t& d1, uint8_t& d2) override {
    if (die1 != 0) {
      d1 = die1;
      d2 = die2;
    }
  }
  void OnRoll(const GameState&, uint8_t raw1, uint8_t raw2) override {
    reported1 = raw1;
    reported2 = raw2;
    ++rolls;
  }
};

// Keeps the picture as it was when the first tone started.
struct ToneWatcher : HeadlessBackend {
  BoardTest::Pixels at_first_tone;
  void Speaker(uint32_t hz) override {
    if (at_first_tone.empty() && hz != 0) {
      at_first_tone.assign(TheScreen().pixels.begin(), TheScreen().pixels.end());
    }
    HeadlessBackend::Speaker(hz);
  }
};

TEST_F(Dice, RollAdjustsOnlyTheComputersCrowdedHeadAndDoublesGiveFourMoves) {
  const struct {
    const char* name;
    uint8_t player, head, raw1, raw2, die1, die2;
  } cases[] = {
      {"computer, 15 on head, larger first: a double of the second", kComputer, 15, 5, 2, 2, 2},
      {"computer, 15 on head, smaller first: as rolled", kComputer, 15, 2, 5, 2, 5},
      {"computer, 10 on head: still adjusted", kComputer, 10, 6, 1, 1, 1},
      {"computer, 9 on head: as rolled", kComputer, 9, 5, 2, 5, 2},
      {"human, computer's head full: as rolled", kHuman, 15, 5, 2, 5, 2},
      {"human double", kHuman, 3, 4, 4, 4, 4},
      {"computer double", kComputer, 15, 4, 4, 4, 4},
  };
  const std::vector<uint32_t> trill = {800, 1200, 800, 1200};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ToneWatcher watcher;
    SetBackend(&watcher);
    ScriptedRoll script;
    script.die1 = c.raw1;
    script.die2 = c.raw2;
    table.observer = &script;
    Game.PointCount[2][1] = c.head;
    Game.PointOwner[2][1] = kComputer;
    Game.CurrentPlayer = c.player;
    Game.Dice = {0, 0, 0, 9, 9};
    ThrowDice(table);
    table.observer = &GameObserver::Silent();

    const bool dbl = c.die1 == c.die2;
    EXPECT_EQ(Game.RolledDie1, c.die1);
    EXPECT_EQ(Game.RolledDie2, c.die2);
    EXPECT_EQ(Game.IsDouble, dbl);
    EXPECT_EQ(Game.MovesThisTurn, dbl ? 4 : 2);
    const std::array<uint8_t, 5> dice = {0, c.die1, c.die2, uint8_t(dbl ? c.die1 : 9),
                                         uint8_t(dbl ? c.die1 : 9)};
    EXPECT_EQ(Game.Dice, dice);
    EXPECT_EQ(Px(522, PlaceY(c.player) + 2), 1);
    EXPECT_EQ(Px(522, PlaceY(3 - c.player) + 2), 3);
    std::vector<uint32_t> tones;
    for (const Tone& t : watcher.Tones()) tones.push_back(t.hz);
    EXPECT_EQ(tones, dbl ? trill : std::vector<uint32_t>{});
    if (dbl) {
      // Both dice are on the screen before the jingle starts.
      ASSERT_FALSE(watcher.at_first_tone.empty());
      EXPECT_TRUE(SamePicture(Shot(), watcher.at_first_tone));
    }
    EXPECT_EQ(script.rolls, 1);
    EXPECT_EQ(script.reported1, c.raw1);
    EXPECT_EQ(script.reported2, c.raw2);
  }
  SetBackend(&backend);
}

TEST_F(Dice, RawValuesCoverOneToSix) {
  table.random = Random(7);
  Game.CurrentPlayer = kHuman;
  std::set<int> first, second;
  for (int i = 0; i < 200; ++i) {
    ThrowDice(table);
    first.insert(Game.RolledDie1);
    second.insert(Game.RolledDie2);
  }
  const std::set<int> all = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(first, all);
  EXPECT_EQ(second, all);
}

// Tab and the automatic exchange: the dice to play and the values shown change places, a
// double's last two dice stay.
TEST(ExchangeDice, SwapsTheDiceAndTheValuesShown) {
  GameState g;
  g.Dice = {0, 4, 6, 9, 9};
  g.RolledDie1 = 4;
  g.RolledDie2 = 6;
  ExchangeDice(g);
  EXPECT_EQ(g.Dice, (std::array<uint8_t, 5>{0, 6, 4, 9, 9}));
  EXPECT_EQ(g.RolledDie1, 6);
  EXPECT_EQ(g.RolledDie2, 4);
}

TEST(ByteOps, MaxAndMin) {
  EXPECT_EQ(MaxByte(3, 3), 3);
  EXPECT_EQ(MinByte(3, 3), 3);
  EXPECT_EQ(MaxByte(2, 5), 5);
  EXPECT_EQ(MaxByte(5, 2), 5);
  EXPECT_EQ(MinByte(2, 5), 2);
  EXPECT_EQ(MinByte(5, 2), 2);
}

}  // namespace
}  // namespace zm
