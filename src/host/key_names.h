#pragma once

// Keys and numbers written as text: the runner's --keys and --seed, and the web page's ?keys=
// and ?seed=, read them alike, so a script replays the same way in both.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"

namespace zm {

// A key name: esc tab space enter f1..f10 left right up down home end, one printable
// character, or tap:X,Y for a pointer press at (X, Y) of the 640 x 350 screen (x 0..639,
// y 0..349, decimal).
std::optional<KeyCode> ParseKeyName(std::string_view name);

// The keys named in `text`, separated by blanks. On an unknown name: nullopt, with the name in
// `bad`.
std::optional<std::vector<KeyCode>> ParseKeyNames(std::string_view text, std::string& bad);

// A whole number min..max written in decimal digits alone (no sign, no blanks).
std::optional<uint64_t> ParseNumber(std::string_view text, uint64_t min, uint64_t max);

}  // namespace zm
