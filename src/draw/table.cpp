/*
 * Draws both dice first, then tells the watcher the raw pair before RollDice and the roll once the
 * dice are shown.
 */
#include "draw/table.h"

#include "draw/draw.h"
#include "rules/rules.h"

namespace zm {

void ThrowDice(Table& t) {
  GameState& g = t.state;
  uint8_t die1 = static_cast<uint8_t>(t.random.Below(6) + 1);
  uint8_t die2 = static_cast<uint8_t>(t.random.Below(6) + 1);
  t.watcher().OnRawRoll(g, die1, die2);
  const bool doubled = RollDice(g, die1, die2);
  ShowDice(g);
  if (doubled) TrillJingle();
  t.watcher().OnRoll(g, die1, die2);
}

}  // namespace zm
