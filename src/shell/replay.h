#pragma once

// The screens of a finished game as the game drew them, for its review: the kept game played
// back through the program on a screen of its own, without waits, tones or pictures, and
// stopped at the key wait wanted. The installed graphics, backend and text language are left
// as they were.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "shell/keep.h"

namespace zm {

// For each turn of the human in `kept`, in the order played, how many of its keys were read
// before that turn's roll. Nullopt, with the reason in `error`, when the keys do not play back
// to the game that was kept, or run out before it ends.
std::optional<std::vector<std::size_t>> HumanTurnKeys(const KeptGame& kept, std::string& error);

// The screen at the first key wait after the first `keys` keys of `kept` were read; nullopt,
// with the reason in `error`, when the game ends before it waits again.
std::optional<Screen> ScreenAfterKeys(const KeptGame& kept, std::size_t keys, std::string& error);

}  // namespace zm
