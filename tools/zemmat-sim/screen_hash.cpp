#include "screen_hash.h"

#include <cstring>

namespace zm::sim {

uint64_t Mix(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// Eight pixels a word in four independent lanes, so that hashing every presented screen costs
// little beside the games themselves; each word's bits reach every bit of its lane.
uint64_t HashScreen(const Screen& screen) {
  constexpr std::size_t kWords = sizeof screen.pixels / sizeof(uint64_t);
  static_assert(kWords % 4 == 0);
  uint64_t lanes[4] = {0x243F6A8885A308D3ULL, 0x13198A2E03707344ULL, 0xA4093822299F31D0ULL,
                       0x082EFA98EC4E6C89ULL};
  const uint8_t* at = screen.pixels.data();
  for (std::size_t i = 0; i < kWords; i += 4, at += 4 * sizeof(uint64_t)) {
    for (int lane = 0; lane < 4; ++lane) {
      uint64_t word;
      std::memcpy(&word, at + lane * sizeof word, sizeof word);
      const uint64_t h = (lanes[lane] ^ word) * 0x9E3779B97F4A7C15ULL;
      lanes[lane] = (h << 29) | (h >> 35);
    }
  }
  return Mix(lanes[0] ^ Mix(lanes[1] ^ Mix(lanes[2] ^ Mix(lanes[3]))));
}

}  // namespace zm::sim
