#pragma once

// The game's random numbers: the title's circles and words and every roll of the dice draw
// from one generator, in the order of play, so a seed replays a whole game. It is a value the
// game holds beside its record; copied with it, the copy goes on with the same numbers.

#include <cstdint>

namespace zm {

// splitmix64: small, fast, and the same sequence on every machine for a given seed. Advances
// `state` and gives its next 64 bits.
inline uint64_t SplitMix64(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

class Random {
 public:
  Random() = default;
  explicit Random(uint64_t seed) : state_(seed) {}

  // A uniform integer 0..n-1 (0 when n is 0).
  uint32_t Below(uint32_t n);
  // Where the sequence stands: a generator made with this seed goes on from here.
  uint64_t state() const { return state_; }

 private:
  uint64_t state_ = 0x853c49e6748fea9bULL;
  // Rejection keeps every value equally likely. The game asks for the same range many times in
  // a row (the dice), and a division is slow: the last range's limit is kept.
  uint32_t last_n_ = 0;
  uint64_t last_limit_ = 0;
};

}  // namespace zm
