/*
 * Turns two strings of twelve tokens into a game record and back, and runs move checks on that
 * record. SetBoard replaces the whole record, so it has to come before any registers are set.
 * Score and ScanComputerMoves load the registers through SetMove, clear what a scan accumulates
 * and hand over to CheckAsTheGameDoes, which picks the human or the computer check by
 * CurrentPlayer.
 */
#include "support/board.h"

#include <sstream>
#include <stdexcept>

#include "ai/computer_dice.h"
#include "rules/game_state.h"
#include "rules/point_bits.h"
#include "rules/rules.h"

namespace zm::test {

namespace {

// Adds to Remaining rather than setting it, so the record must start zeroed, as SetBoard leaves
// it. "3h" splits into side 'h' and digits "3"; a bare "h" has no digits and counts as one
// checker.
void SetRow(GameState& g, uint8_t row, std::string_view text) {
  std::istringstream in{std::string(text)};
  std::string token;
  int col = 0;
  while (in >> token) {
    // Counting before the test makes columns 1-based and stops a 13th token before it can index
    // past the row.
    if (++col > kColumns) throw std::invalid_argument("more than 12 points: " + std::string(text));
    if (token == ".") continue;
    const char side = token.back();
    const std::string digits = token.substr(0, token.size() - 1);
    const int count = digits.empty() ? 1 : std::stoi(digits);
    if ((side != 'h' && side != 'c') || count < 1 || count > 15) {
      throw std::invalid_argument("bad point '" + token + "'");
    }
    g.PointOwner[row][col] = side == 'h' ? kHuman : kComputer;
    g.PointCount[row][col] = static_cast<uint8_t>(count);
    g.Remaining[g.PointOwner[row][col]] += static_cast<uint8_t>(count);
  }
  if (col != kColumns) throw std::invalid_argument("fewer than 12 points: " + std::string(text));
}

}  // namespace

void SetBoard(GameState& g, std::string_view row1, std::string_view row2) {
  g = GameState{};
  for (int c = 1; c <= kColumns; ++c) g.ColumnWeight[c] = static_cast<uint8_t>(c <= 6 ? 12 - c : 5);
  g.TurnNumber = 5;
  g.HeadMoveAllowed = true;
  SetRow(g, 1, row1);
  SetRow(g, 2, row2);
}

std::string BoardText(const GameState& g) {
  std::string text;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      if (c > 1) text += ' ';
      const int count = g.PointCount[r][c];
      const int owner = g.PointOwner[r][c];
      // Only a point with neither owner nor count prints as a dot. A record that disagrees with
      // itself stays visible: an owner without checkers gives "0h", three checkers without an
      // owner give "3?".
      if (owner == 0 && count == 0) {
        text += '.';
        continue;
      }
      if (count != 1) text += std::to_string(count);
      text += owner == kHuman ? 'h' : owner == kComputer ? 'c' : '?';
    }
    text += '\n';
  }
  return text;
}

void SetMove(GameState& g, uint8_t player, uint8_t row, uint8_t col, uint8_t die) {
  g.CurrentPlayer = player;
  // Swaps the players: 3 - 1 is 2 and 3 - 2 is 1.
  g.Opponent = static_cast<uint8_t>(3 - player);
  g.FromRow = row;
  g.FromCol = col;
  g.DieValue = die;
}

int Score(GameState& g, uint8_t player, uint8_t row, uint8_t col, uint8_t die) {
  SetMove(g, player, row, col, die);
  g.LegalMoveCount = 0;
  g.BestScore = -200;
  g.BearingOff = false;
  CheckAsTheGameDoes(g);
  return g.BestScore;
}

void ScanComputerMoves(GameState& g, uint8_t die) {
  SetMove(g, kComputer, 1, 1, die);
  // Cleared once, before the loops, so the count and the best score build up over all the points.
  g.LegalMoveCount = 0;
  g.BestScore = -200;
  g.BearingOff = false;
  for (uint8_t row = 1; row <= kRows; ++row) {
    for (uint8_t col = 1; col <= kColumns; ++col) {
      g.FromRow = row;
      g.FromCol = col;
      CheckAsTheGameDoes(g);
    }
  }
}

bool CheckAsTheGameDoes(GameState& g) {
  // Built anew from PointOwner on each call, so a test may change the board between two checks.
  const BoardOwners owners(g.PointOwner);
  return g.CurrentPlayer == kHuman ? CheckAndCountMove(g, owners) : CheckAndScoreMove(g, owners);
}

}  // namespace zm::test
