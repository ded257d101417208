/*
 * Reduces 64-bit draws to a range without bias, drawing again when one lands in the uneven tail.
 */
#include "rules/random.h"

namespace zm {

uint32_t Random::Below(uint32_t n) {
  if (n == 0) return 0;
  if (n != last_n_) {
    last_n_ = n;
    // A multiple of n: for 6, only the top four 64-bit values are redrawn.
    last_limit_ = UINT64_MAX - UINT64_MAX % n;
  }
  uint64_t r;
  do {
    r = SplitMix64(state_);
  } while (r >= last_limit_);
  return static_cast<uint32_t>(r % n);
}

}  // namespace zm
