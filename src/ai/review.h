#pragma once

// The review of a finished game: for every turn of the human, what it played, what the engine
// would have played, and what the difference cost in the human's chance to win against the
// original computer.
//
// Points are named as the "How to play" panel names them: 1 to 24 along the human's own route,
// 1 its head (the leftmost point of the bottom row), the bottom row 1 to 12 from left to right,
// 13 the computer's head (the rightmost point of the top row), the top row 13 to 24 from right
// to left, the human's home 19 to 24; 25 (written "off") is a checker borne off.
//
// The JSON (version 1), field by field:
//   {"version":1,"games":[GAME...]}
//   GAME:  "game" its number in the trace, "seed" the runner's seed (absent for the window's
//          games), "winner" 1 the human or 2 the computer, "rounds" the last round played,
//          "turns" [TURN...] in the order played, "worst" the indexes into "turns" of the turns
//          that lost more than 0.05 points, the largest loss first (ties in the order played).
//   TURN:  "round"; "dice" [a,b] as rolled; "played" and "best" [MOVE...] in the order played;
//          "before" the chance before the roll, "after_played" after the moves played,
//          "after_best" after the engine's moves, all in per cent; "loss" after_best minus
//          after_played in percentage points, never below 0.
//   MOVE:  {"from":point,"to":point or 25,"die":d}.
// Numbers are written with two decimals; the same trace gives the same text on every machine
// that computes in IEEE double.

#include <string>
#include <string_view>
#include <vector>

#include "ai/game_trace.h"

namespace zm {

class Engine;

// The engine's chance `raw` (human to roll) as the review shows it: mapped so that it says how
// often such positions were won (tools/zemmat-calibrate fits the map).
double CalibratedChance(double raw);

// A point of the board as the review names it (above); ToCol 13 is off, 25.
int RoutePoint(uint8_t row, uint8_t col);

struct ReviewedMove {
  int from = 0;
  int to = 0;  // 25: borne off
  int die = 0;
};

struct TurnReview {
  int round = 0;
  int die1 = 0;
  int die2 = 0;
  std::vector<ReviewedMove> played;
  std::vector<ReviewedMove> best;
  // The human's chances, 0..1.
  double before = 0;
  double after_played = 0;
  double after_best = 0;
  double loss = 0;  // in percentage points
};

struct GameReview {
  int game = 1;
  std::optional<uint64_t> seed;
  int winner = 0;
  int rounds = 0;
  std::vector<TurnReview> turns;
  // Indexes into turns, largest loss first, of the turns that lost anything that shows.
  std::vector<std::size_t> worst;
};

// Reviews one game with `engine` (a default one: the engine the game plays with).
GameReview ReviewGame(const GameRecord& game, Engine& engine);

std::string ReviewText(const std::vector<GameReview>& games);
std::string ReviewJson(const std::vector<GameReview>& games);

// The review of a trace's text, as JSON; empty, with one line in `error`, when the text is not
// a trace of finished games. This is what the page calls.
std::string ReviewTraceJson(std::string_view trace, std::string& error);

}  // namespace zm
