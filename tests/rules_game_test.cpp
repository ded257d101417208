// Whole games on the rules alone: the original computer's choice against a player that picks
// uniformly among the moves Space would accept, with nothing drawn, sounded or read. This
// program links the rules and the computer's choice and nothing else of the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/computer_dice.h"
#include "rules/game_state.h"
#include "rules/random.h"
#include "rules/rules.h"

namespace zm {
namespace {

// One game, its dice from one generator and the random player's picks from another, written
// down move by move.
class Match {
 public:
  explicit Match(uint64_t seed) : dice_(seed), picks_(seed ^ 0x2545F4914F6CDD1DULL) { NewGame(g_); }

  bool over() const { return winner_ != 0; }
  uint8_t winner() const { return winner_; }
  const GameState& state() const { return g_; }
  const std::string& trace() const { return trace_; }
  const std::string& broken() const { return broken_; }

  // One round: the computer's turn, then the human's unless the game is over.
  void PlayRound() {
    ++g_.TurnNumber;
    ++rounds_;
    trace_ += "R" + std::to_string(rounds_) + " ";
    ComputerTurn();
    if (!over()) HumanTurn();
  }

  void PlayToTheEnd(int max_rounds) {
    while (!over() && rounds_ < max_rounds && broken_.empty()) PlayRound();
  }

 private:
  struct Hooks {
    Match& m;
    void Swapped() { m.trace_ += "swap "; }
    void LargerDieBearOff() {}
    void Choose(GameState&) {}
    bool Play(GameState& g) { return m.Execute(g); }
    void TurnEnd(TurnEnd) { m.trace_ += "| "; }
  };

  void Roll() {
    const auto die1 = static_cast<uint8_t>(dice_.Below(6) + 1);
    const auto die2 = static_cast<uint8_t>(dice_.Below(6) + 1);
    RollDice(g_, die1, die2);
    trace_ += std::to_string(g_.Dice[1]) + std::to_string(g_.Dice[2]) + ": ";
  }

  // Carries out the move in the registers and checks the board after it; false when the game
  // is over.
  bool Execute(GameState& g) {
    trace_ += std::to_string(g.FromRow) + std::to_string(g.FromCol) + ">" +
              (g.BearingOff ? "off" : std::to_string(g.ToRow) + std::to_string(g.ToCol)) + " ";
    const GameState before = g;
    const bool goes_on = ExecuteMove(g);
    Check(before, g);
    if (!goes_on) winner_ = g.CurrentPlayer;
    return goes_on;
  }

  void Check(const GameState& before, const GameState& after) {
    std::string why = CheckBoardInvariants(after);
    for (int p = 1; p <= 2 && why.empty(); ++p) {
      if (before.CanBearOff[p] && !after.CanBearOff[p]) why = "CanBearOff cleared";
      if (before.HomeReached[p] && !after.HomeReached[p]) why = "HomeReached cleared";
      if (after.Remaining[p] > before.Remaining[p]) why = "Remaining grew";
    }
    const int moved = before.Remaining[after.CurrentPlayer] - after.Remaining[after.CurrentPlayer];
    if (why.empty() && moved != (before.BearingOff ? 1 : 0)) why = "a checker lost or found";
    if (!why.empty() && broken_.empty()) {
      broken_ = "round " + std::to_string(rounds_) + ": " + why;
    }
  }

  void ComputerTurn() {
    g_.CurrentPlayer = kComputer;
    g_.Opponent = kHuman;
    g_.HeadMoveAllowed = true;
    Roll();
    SetRoundWeights(g_);
    Hooks hooks{*this};
    PlayComputerDice(g_, true, hooks);
  }

  // Space on (row, col) with the current die: the check, then the larger-die judge. True when
  // the move is accepted, its registers set in `g`.
  static bool JudgeAsSpace(GameState& g, uint8_t row, uint8_t col) {
    g.FromRow = row;
    g.FromCol = col;
    g.BearingOff = false;
    CheckMove(g);
    if (!g.MoveIsLegal || g.BearingOff) AllowLargerDieBearOff(g);
    return g.MoveIsLegal;
  }

  // The sources Space would accept with the current die: the check, then the larger-die judge,
  // on the points the cursor can reach, the human's own.
  std::vector<std::pair<uint8_t, uint8_t>> Accepted() const {
    std::vector<std::pair<uint8_t, uint8_t>> sources;
    for (uint8_t row = 1; row <= kRows; ++row) {
      for (uint8_t col = 1; col <= kColumns; ++col) {
        if (g_.PointOwner[row][col] != kHuman) continue;
        GameState trial = g_;
        if (JudgeAsSpace(trial, row, col)) sources.emplace_back(row, col);
      }
    }
    return sources;
  }

  void HumanTurn() {
    g_.CurrentPlayer = kHuman;
    g_.Opponent = kComputer;
    Roll();
    g_.HeadMoveAllowed = true;
    for (g_.MoveIndex = 1; g_.MoveIndex <= g_.MovesThisTurn; ++g_.MoveIndex) {
      g_.DieValue = g_.Dice[g_.MoveIndex];
      auto sources = Accepted();
      if (sources.empty() && g_.MoveIndex == 1) {
        ExchangeDice(g_);
        trace_ += "tab ";
        g_.DieValue = g_.Dice[1];
        sources = Accepted();
      }
      if (sources.empty()) break;
      const auto [row, col] = sources[picks_.Below(static_cast<uint32_t>(sources.size()))];
      JudgeAsSpace(g_, row, col);
      if (!Execute(g_)) return;
    }
    trace_ += "| ";
  }

  GameState g_;
  Random dice_;
  Random picks_;
  std::string trace_;
  std::string broken_;
  int rounds_ = 0;
  uint8_t winner_ = 0;
};

constexpr int kMaxRounds = 2000;

TEST(RulesGame, WholeSeededGamesKeepTheBoardAfterEveryMove) {
  int computer_wins = 0;
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    Match m(seed);
    m.PlayToTheEnd(kMaxRounds);
    ASSERT_EQ(m.broken(), "") << "seed " << seed;
    ASSERT_TRUE(m.over()) << "seed " << seed << " unfinished";
    EXPECT_EQ(m.state().Remaining[m.winner()], 0) << "seed " << seed;
    EXPECT_GT(m.state().Remaining[3 - m.winner()], 0) << "seed " << seed;
    computer_wins += m.winner() == kComputer;
  }
  // The original computer beats random play nearly always.
  EXPECT_GT(computer_wins, 270);
}

// A game's record and generators are plain values: two games played in turns in one process,
// and a copy taken in the middle of one, go on exactly as each game alone.
TEST(RulesGame, GamesSideBySideAndCopiesPlayAsEachAlone) {
  Match alone_a(11), alone_b(12);
  alone_a.PlayToTheEnd(kMaxRounds);
  alone_b.PlayToTheEnd(kMaxRounds);

  Match a(11), b(12);
  while (!a.over() || !b.over()) {
    if (!a.over()) a.PlayRound();
    if (!b.over()) b.PlayRound();
  }
  EXPECT_EQ(a.trace(), alone_a.trace());
  EXPECT_EQ(b.trace(), alone_b.trace());

  Match c(11);
  for (int round = 0; round < 10; ++round) c.PlayRound();
  Match kept = c;
  c.PlayToTheEnd(kMaxRounds);
  kept.PlayToTheEnd(kMaxRounds);
  EXPECT_EQ(kept.trace(), alone_a.trace());
  EXPECT_EQ(c.trace(), alone_a.trace());
}

}  // namespace
}  // namespace zm
