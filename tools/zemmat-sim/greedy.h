#pragma once

// The original computer's greedy choice, played for the human's side: the board is seen from
// the other side, the computer's own die loop chooses on it, and each move comes back to the
// human's board.

#include "ai/engine.h"
#include "rules/game_state.h"

namespace zm::sim {

// The same game seen from the other side: rows 1 and 2 change places (the human's route, row 1
// then row 2, becomes the computer's, row 2 then row 1), and so do the two players wherever a
// field names or is indexed by one. Its own inverse.
GameState Mirrored(const GameState& g);

// The original computer's turn for the human's turn as it stands in `g` at its first key (the
// die of MoveIndex 1 next): exchanging the dice when the first has no move, bearing off with a
// larger die, the column weights as the record holds them, as its die loop plays. Each choice is
// checked on the human's board by the human's rules; one they refuse gives way to the first move
// they accept, so the plan is always one the game plays. `fallbacks`, when given, counts those.
TurnPlan GreedyHumanPlan(const GameState& g, int* fallbacks = nullptr);

}  // namespace zm::sim
