// The strong player: every move it plans is one the game's own judge accepts, on either side;
// its model of the original computer is the computer's real turn; it plays a forced move; F2
// hints at every level but the original; a seeded match reproduces.
#include "ai/engine.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <tuple>

#include "ai/ai.h"
#include "ai/computer_dice.h"
#include "human/human.h"
#include "platform/backend.h"
#include "rules/game_state.h"
#include "rules/rules.h"
#include "sim.h"
#include "support/board.h"
#include "support/turn_fixture.h"

namespace zm {
namespace {

using test::BoardText;
using test::Ext;

class EngineTest : public test::TurnTest {
 protected:
  void TearDown() override {
    table.level = Level::kOriginal;
    TurnTest::TearDown();
  }
  Engine engine;
};

std::string Source(const TurnPlan::Move& m) {
  return std::to_string(m.row) + "," + std::to_string(m.col) + ">";
}

// The computer's plan as its turn will make it: the record as ComputerTurn leaves it after the
// roll and the weights of the round.
TurnPlan ComputerPlanFor(Engine& engine, GameState g, uint8_t die1, uint8_t die2) {
  StartComputerTurn(g, die1, die2);
  return engine.PlanComputerTurn(g);
}
TurnPlan GentlePlanFor(Engine& engine, GameState g, uint8_t die1, uint8_t die2, uint64_t pick) {
  StartComputerTurn(g, die1, die2);
  return engine.PlanGentleTurn(g, pick);
}

// Whole games on the real turns: the computer's turn (original, or strong with its plan) and
// the engine's plans for the human, each move judged by CheckMove and AllowLargerDieBearOff
// before it is carried out. At the original level the model of the computer's turn must give
// exactly the board the real turn left.
// One game per level and seed, each a test of its own so that they run side by side.
class EngineGameTest : public EngineTest,
                       public testing::WithParamInterface<std::tuple<Level, uint32_t>> {};

TEST_P(EngineGameTest, PlansOnlyAcceptedMovesAndModelsTheOriginalComputerExactly) {
  // Every depth chooses among the same plays; one ply keeps the many turns quick.
  engine.SetSearchDepth({.ply = 1});
  const auto [level, seed] = GetParam();
  table.level = level;
  {
    {
      Position("15h . . . . . . . . . . .", "15c . . . . . . . . . . .", 0);
      std::mt19937 rng(seed);
      auto die = [&rng] { return static_cast<uint8_t>(rng() % 6 + 1); };
      bool over = false;
      for (int round = 1; round <= 150 && !over; ++round) {
        const uint8_t c1 = die(), c2 = die();
        GameState model = Game;
        const bool model_alive = PlayOriginalComputer(model, c1, c2);
        ++Game.TurnNumber;
        // The beginner's draw comes from the dice generator as the turn's roll leaves it.
        Random after_roll = table.random;
        after_roll.Below(6);
        after_roll.Below(6);
        const TurnPlan computer_plan =
            level == Level::kBeginner
                ? GentlePlanFor(engine, Game, c1, c2, GentlePick(after_roll, Game.TurnNumber))
                : ComputerPlanFor(engine, Game, c1, c2);
        game.rolls = {{c1, c2}};
        game.moves.clear();
        try {
          over = ComputerTurn(table) == TurnResult::kGameOver;
        } catch (const sim::InvariantBroken& broken) {
          FAIL() << broken.what;
        }
        if (level == Level::kOriginal) {
          ASSERT_EQ(over, !model_alive) << round;
          if (!over) {
            ASSERT_EQ(model.PointOwner, Game.PointOwner) << round;
            ASSERT_EQ(model.PointCount, Game.PointCount) << round;
            ASSERT_EQ(model.Remaining, Game.Remaining) << round;
          }
        } else {
          // Each move the strong or beginner computer played is its plan's; a planned move
          // the judge refused would have left the greedy choice in its place.
          ASSERT_EQ(game.moves.size(), computer_plan.count) << round;
          for (std::size_t k = 0; k < game.moves.size(); ++k) {
            const std::string source = Source(computer_plan.moves[k]);
            ASSERT_EQ(game.moves[k].substr(0, source.size()), source) << round;
          }
        }
        if (over) break;

        const uint8_t h1 = die(), h2 = die();
        StartHumanTurn(Game, h1, h2);
        const TurnPlan plan = engine.PlanHumanTurn(Game);
        if (plan.swap) std::swap(Game.Dice[1], Game.Dice[2]);
        for (uint8_t k = 0; k < plan.count && !over; ++k) {
          Game.MoveIndex = k + 1;
          Game.FromRow = plan.moves[k].row;
          Game.FromCol = plan.moves[k].col;
          Game.DieValue = Game.Dice[Game.MoveIndex];
          Game.BearingOff = false;
          test::CheckAsTheGameDoes(Game);
          if (!Game.MoveIsLegal || Game.BearingOff) AllowLargerDieBearOff(Game);
          ASSERT_TRUE(Game.MoveIsLegal) << round << " move " << int(k) << "\n" << BoardText(Game);
          over = !ExecuteMove(Game);
        }
        ASSERT_EQ(CheckBoardInvariants(Game), "");
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(LevelsAndSeeds, EngineGameTest,
                         testing::Combine(testing::Values(Level::kBeginner, Level::kOriginal,
                                                          Level::kStrong),
                                          testing::Values(1u, 2u, 3u)),
                         [](const auto& info) {
                           const Level level = std::get<0>(info.param);
                           return std::string(level == Level::kStrong     ? "Strong"
                                              : level == Level::kBeginner ? "Beginner"
                                                                          : "Original") +
                                  "Seed" + std::to_string(std::get<1>(info.param));
                         });

TEST_F(EngineTest, PlaysTheOnlyLegalMove) {
  // 6-6 away from round 1: one checker may leave the head, and from column 7 a 6 would land on
  // the computer's head.
  Position("15h . . . . . . . . . . .", "15c . . . . . . . . . . .", 5);
  StartHumanTurn(Game, 6, 6);
  const TurnPlan plan = engine.PlanHumanTurn(Game);
  ASSERT_EQ(plan.count, 1);
  EXPECT_EQ(Source(plan.moves[0]), "1,1>");
  EXPECT_EQ(engine.HintPoint(Game), (std::pair<uint8_t, uint8_t>{1, 1}));

  // The computer's last checker, on its head: both dice move it, in either order to the same
  // point.
  Position("15h . . . . . . . . . . .", "c . . . . . . . . . . .", 5);
  const TurnPlan computer = ComputerPlanFor(engine, Game, 3, 1);
  ASSERT_EQ(computer.count, 2);
  EXPECT_EQ(Source(computer.moves[0]), "2,1>");
}

// The last two checkers: 1 then 6 bears both off, 1 inside the home and 6 off leaves one,
// and the computer's last checker goes off next.
TEST_F(EngineTest, TakesTheWinWhenOnePlayBearsOffTheLastCheckers) {
  Position(". . . . . . . . . . . c", ". . . . . . h . . . . h", 40);
  for (const auto& [die1, die2] : {std::pair<uint8_t, uint8_t>{1, 6}, {6, 1}}) {
    StartHumanTurn(Game, die1, die2);
    const TurnPlan plan = engine.PlanHumanTurn(Game);
    GameState after = Game;
    EXPECT_FALSE(PlayHumanPlan(after, die1, die2, plan)) << int(die1) << int(die2);
  }
}

// The learned evaluation keeps its bearings where the outcome is all but settled, for either
// side, whoever rolls: a sign or side mixed up in its inputs would turn these round.
TEST_F(EngineTest, EvaluationFavoursTheSideAboutToFinish) {
  struct Case {
    const char* row1;
    const char* row2;
    bool human_ahead;
  };
  const Case cases[] = {
      // Two human checkers on the last point against the computer's fifteen on its head.
      {". . . . . . . . . . . .", "15c . . . . . . . . . . 2h", true},
      // The mirror: two computer checkers on its last point, the human's fifteen on its head.
      {"15h . . . . . . . . . . 2c", ". . . . . . . . . . . .", false},
      // The human's checkers all home, the computer's still in its first quarter.
      {". . . . . . . . . . . .", "5c 2c 2c 2c 2c 2c 3h 3h 3h 2h 2h 2h", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.row1) + " / " + c.row2);
    Position(c.row1, c.row2, 30);
    const double human_to_roll = engine.HumanWinChance(Game);
    EXPECT_GT(human_to_roll, 0.0);
    EXPECT_LT(human_to_roll, 1.0);
    EXPECT_EQ(human_to_roll > 0.9, c.human_ahead) << human_to_roll;
    EXPECT_EQ(human_to_roll < 0.1, !c.human_ahead) << human_to_roll;
  }
}

// Each engine evaluates with its own network: another one's does not leak into it, and a new
// network is not judged by what the engine remembered of the old one.
TEST_F(EngineTest, EachEngineKeepsItsOwnNetworkAndForgetsTheOldOnesValues) {
  Position("10h . . h . h c c . . . 2h", "8c . c . 2c h . . . . . .", 9);
  StartHumanTurn(Game, 5, 3);
  engine::Net level;  // every position at the same chance, unlike the shipped network's
  level.hand = 0;
  level.out_bias = 1;
  auto chance_of = [this](Engine& e) {
    double chance = -1;
    e.PlanHumanTurn(Game, false, &chance);
    return chance;
  };
  const double shipped = chance_of(engine);
  Engine fresh;
  fresh.UseNet(&level);
  const double levelled = chance_of(fresh);
  ASSERT_NE(levelled, shipped);

  Engine other;
  EXPECT_EQ(chance_of(other), shipped);  // its table now holds the shipped network's values
  other.UseNet(&level);
  EXPECT_EQ(chance_of(other), levelled);
  EXPECT_EQ(chance_of(engine), shipped);
  EXPECT_EQ(other.HumanWinChance(Game), fresh.HumanWinChance(Game));
  EXPECT_NE(other.HumanWinChance(Game), engine.HumanWinChance(Game));
  other.UseNet(nullptr);
  EXPECT_EQ(chance_of(other), shipped);
}

TEST_F(EngineTest, F2PutsTheCursorOnTheHintAtEveryLevelButTheOriginal) {
  const char* row1 = "10h . . h . h c c . . . 2h";
  const char* row2 = "8c . c . 2c h . . . . . .";
  for (const Level level : {Level::kOriginal, Level::kStrong, Level::kBeginner}) {
    table.level = level;
    seen.clear();
    heard.clear();
    game.moves.clear();
    Position(row1, row2, 9);
    GameState at_key = Game;
    StartHumanTurn(at_key, 5, 3);
    const auto hint = engine.HintPoint(at_key);
    ASSERT_TRUE(hint);
    game.rolls = {{5, 3}};
    Keys({Ext(scan::kF2), ' '});
    try {
      HumanTurn(table);
    } catch (const ScriptEnd&) {
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(heard[1], heard[0]);
    if (level != Level::kOriginal) {
      EXPECT_TRUE(OnlyBarAt(seen[1], hint->first, hint->second));
      ASSERT_FALSE(game.moves.empty());
      const std::string source = Source({hint->first, hint->second});
      EXPECT_EQ(game.moves[0].substr(0, source.size()), source);
    } else {
      EXPECT_TRUE(SamePicture(seen[0], seen[1]));
    }
  }
}

// The engine on the human's side against each level of the computer, each a test of its own so
// that they run side by side.
class EngineMatch : public testing::TestWithParam<Level> {};

TEST_P(EngineMatch, ASeededMatchReproducesExactly) {
  sim::Options o;
  o.human = sim::HumanMode::kEngine;
  o.computer = GetParam();
  o.seed = 901;
  o.games = 1;
  std::ostringstream first, second;
  const sim::Summary a = sim::Run(o, &first);
  const sim::Summary b = sim::Run(o, &second);
  EXPECT_EQ(a.failure, "");
  EXPECT_EQ(a.finished, 1);
  EXPECT_EQ(first.str(), second.str());
  EXPECT_EQ(a.human_wins, b.human_wins);
}

INSTANTIATE_TEST_SUITE_P(Computers, EngineMatch,
                         testing::Values(Level::kBeginner, Level::kOriginal, Level::kStrong),
                         [](const auto& info) {
                           return std::string(info.param == Level::kStrong     ? "Strong"
                                              : info.param == Level::kBeginner ? "Beginner"
                                                                               : "Original");
                         });

}  // namespace
}  // namespace zm
