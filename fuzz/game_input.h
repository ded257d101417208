#pragma once

// How the fuzzer's bytes become a game: the first byte says how many rolls follow, each roll
// byte picks one of the 36 rolls, and every byte after them is one key. A byte maps onto the
// keys the game reads and a few it ignores; Esc only from 0xF8 up, so most inputs play on
// rather than end at once.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"

namespace zm::fuzz {

struct GameInput {
  std::vector<std::pair<uint8_t, uint8_t>> dice;
  std::vector<KeyCode> keys;
};

GameInput Decode(const uint8_t* data, std::size_t size);

// The bytes that decode to `input`; nullopt when a key or die has no byte (or there are more
// than 127 rolls).
std::optional<std::string> Encode(const GameInput& input);

}  // namespace zm::fuzz
