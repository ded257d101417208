#pragma once

#include <cstdint>

#include "platform/screen.h"

namespace zm::sim {

// Mixes a 64-bit value into a well-spread one (SplitMix64's finaliser).
uint64_t Mix(uint64_t z);

// A hash of the whole screen. Every bit of every pixel reaches the result.
uint64_t HashScreen(const Screen& screen);

}  // namespace zm::sim
