#pragma once

// What a screen reader is told of the game on the page: each roll, move, refused move, the end
// of each turn and the verdict, as numbers the page puts into words in the chosen language
// (web/a11y.js). The original shows no words for them; the page around the picture does.

#include <cstdint>
#include <string_view>

#include "platform/keys.h"
#include "rules/observer.h"

namespace zm {

// The events as the page receives them: Module.announce(kind, side, a, b, c).
enum class Announcement {
  kRoll = 1,     // a, b: the dice in the order they are played; c: 1 for a double
  kSwap = 2,     // the dice changed places: a, b the new order; c: 1 by Tab, 2 by themselves
  kMove = 3,     // a: from, b: to (25: borne off), c: the die
  kRefused = 4,  // a: the point under the cursor, b: the die
  kTurnEnd = 5,  // a: 1 all dice played, 2 no move for a die, 3 F9
};

// A point as the page names it: 1 to 24 along the player's own route (1 the player's head,
// 13 the computer's), whoever moves. The page's 25 is off the board.
int PointNumber(int row, int col);

class Announcer : public GameObserver {
 public:
  void OnRoll(const GameState& g, uint8_t raw1, uint8_t raw2) override;
  void OnSwap(const GameState& g, SwapBy by) override;
  void OnMove(const GameState& g) override;
  void OnTurnEnd(const GameState& g, TurnEnd reason) override;
  void OnGameEnd(const GameState& g, std::string_view verdict) override;

  // From the backend's key reads: the program asks for a key, and then takes `key`. A Space,
  // or a tap on one of the player's points, that no move follows before the next read was
  // refused.
  void KeyWanted();
  void KeyTaken(KeyCode key);

 private:
  const GameState* game_ = nullptr;
  bool humans_turn_ = false;
  bool help_open_ = false;  // F1 was read: the next key closes the help window
  int tried_point_ = 0;     // the point a pending Space or tap tries to move, or 0
};

}  // namespace zm
