#include "support/board.h"

#include <sstream>
#include <stdexcept>

#include "rules/game_state.h"
#include "rules/rules.h"

namespace zm::test {

namespace {

void SetRow(uint8_t row, std::string_view text) {
  std::istringstream in{std::string(text)};
  std::string token;
  int col = 0;
  while (in >> token) {
    if (++col > kColumns) throw std::invalid_argument("more than 12 points: " + std::string(text));
    if (token == ".") continue;
    const char side = token.back();
    const std::string digits = token.substr(0, token.size() - 1);
    const int count = digits.empty() ? 1 : std::stoi(digits);
    if ((side != 'h' && side != 'c') || count < 1 || count > 15) {
      throw std::invalid_argument("bad point '" + token + "'");
    }
    Game.PointOwner[row][col] = side == 'h' ? kHuman : kComputer;
    Game.PointCount[row][col] = static_cast<uint8_t>(count);
    Game.Remaining[Game.PointOwner[row][col]] += static_cast<uint8_t>(count);
  }
  if (col != kColumns) throw std::invalid_argument("fewer than 12 points: " + std::string(text));
}

}  // namespace

void SetBoard(std::string_view row1, std::string_view row2) {
  Game = GameState{};
  for (int c = 1; c <= kColumns; ++c)
    Game.ColumnWeight[c] = static_cast<uint8_t>(c <= 6 ? 12 - c : 5);
  Game.TurnNumber = 5;
  Game.HeadMoveAllowed = true;
  SetRow(1, row1);
  SetRow(2, row2);
}

std::string BoardText() {
  std::string text;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      if (c > 1) text += ' ';
      const int count = Game.PointCount[r][c];
      const int owner = Game.PointOwner[r][c];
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

void SetMove(uint8_t player, uint8_t row, uint8_t col, uint8_t die) {
  Game.CurrentPlayer = player;
  Game.Opponent = static_cast<uint8_t>(3 - player);
  Game.FromRow = row;
  Game.FromCol = col;
  Game.DieValue = die;
}

int Score(uint8_t player, uint8_t row, uint8_t col, uint8_t die) {
  SetMove(player, row, col, die);
  Game.LegalMoveCount = 0;
  Game.BestScore = -200;
  Game.BearingOff = false;
  CheckMove();
  return Game.BestScore;
}

void ScanComputerMoves(uint8_t die) {
  SetMove(kComputer, 1, 1, die);
  Game.LegalMoveCount = 0;
  Game.BestScore = -200;
  Game.BearingOff = false;
  for (uint8_t row = 1; row <= kRows; ++row) {
    for (uint8_t col = 1; col <= kColumns; ++col) {
      Game.FromRow = row;
      Game.FromCol = col;
      CheckMove();
    }
  }
}

}  // namespace zm::test
