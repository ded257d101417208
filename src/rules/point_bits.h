#pragma once

// The board's points as bits, for the checks that ask which points a side holds along a route:
// bit (row - 1) * 12 + col - 1, so the bits run along the human's route from its head (row 1,
// then row 2), and Rotate gives the computer's route (row 2, then row 1). The move check runs
// for every point with every die; reading the board a byte at a time in each of its walks was
// most of its cost.

#include <bit>
#include <cstdint>

#include "rules/game_state.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zm {

inline constexpr int kPoints = kRows * kColumns;
inline constexpr uint32_t kAllPoints = (uint32_t{1} << kPoints) - 1;

inline int PointBit(int row, int col) { return (row - 1) * kColumns + col - 1; }
inline uint8_t PointRow(int bit) { return static_cast<uint8_t>(1 + bit / kColumns); }
inline uint8_t PointCol(int bit) { return static_cast<uint8_t>(1 + bit % kColumns); }

// The human's route order to the computer's and back: the two rows change places.
inline uint32_t Rotate(uint32_t points) {
  return ((points >> kColumns) | (points << kColumns)) & kAllPoints;
}

// Bits lo..hi - 1, none when hi <= lo; 0 <= lo, hi <= 24.
inline uint32_t BitsBetween(int lo, int hi) {
  if (hi <= lo) return 0;
  return (uint32_t{1} << hi) - (uint32_t{1} << lo);
}

// Set bits. On x86-64 without the popcnt instruction (the default target) the library's count
// is a call into the compiler's runtime.
inline int CountBits(uint32_t x) {
#if !defined(__x86_64__) || defined(__POPCNT__)
  return std::popcount(x);
#else
  x -= (x >> 1) & 0x55555555u;
  x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
  return static_cast<int>((((x + (x >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24);
#endif
}

namespace point_bits_detail {

static_assert(sizeof(PerPoint<uint8_t>) == (kRows + 1) * (kColumns + 1));

#if defined(__SSE2__)
// The 39 bytes of a board (rows 0..2 of columns 0..12) in three loads: bytes 0..15, 16..31
// and 31..38.
struct BoardBytes {
  __m128i a, b, c;
  explicit BoardBytes(const PerPoint<uint8_t>& board) {
    const auto* p = reinterpret_cast<const char*>(board.data());
    a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    c = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 31));
  }
  // The points whose byte equals `value`.
  uint32_t Equal(uint8_t value) const {
    const __m128i v = _mm_set1_epi8(static_cast<char>(value));
    const uint64_t bytes =
        uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, v)))} |
        uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, v)))} << 16 |
        uint64_t{static_cast<uint8_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(c, v)))} << 31;
    // Row 1's columns 1..12 are bytes 14..25, row 2's bytes 27..38.
    return static_cast<uint32_t>(((bytes >> 14) & 0xFFF) | ((bytes >> 15) & 0xFFF000));
  }
};

// The sum of the counts of the points whose owner is `owner`.
inline int SumWhere(const BoardBytes& counts, const BoardBytes& owners, uint8_t owner) {
  // The points' bytes in each load, byte 31 in the second only.
  const __m128i in_a = _mm_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, -1);
  const __m128i in_b = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, -1, -1, -1, -1, -1);
  const __m128i in_c = _mm_setr_epi8(0, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0);
  const __m128i v = _mm_set1_epi8(static_cast<char>(owner));
  const __m128i zero = _mm_setzero_si128();
  auto part = [&](__m128i count, __m128i owner_bytes, __m128i in) {
    const __m128i held = _mm_and_si128(_mm_cmpeq_epi8(owner_bytes, v), in);
    return _mm_sad_epu8(_mm_and_si128(count, held), zero);  // two sums of eight bytes
  };
  const __m128i sums =
      _mm_add_epi64(_mm_add_epi64(part(counts.a, owners.a, in_a), part(counts.b, owners.b, in_b)),
                    part(counts.c, owners.c, in_c));
  return _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
}
#endif

}  // namespace point_bits_detail

// The points of `board` (PointOwner or PointCount) whose byte equals `value`.
inline uint32_t PointsEqual(const PerPoint<uint8_t>& board, uint8_t value) {
#if defined(__SSE2__)
  return point_bits_detail::BoardBytes(board).Equal(value);
#else
  uint32_t bits = 0;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      bits |= uint32_t{board[r][c] == value} << PointBit(r, c);
    }
  }
  return bits;
#endif
}

// Who holds which points, read once for the many checks of one board.
struct BoardOwners {
  uint32_t empty = 0;
  uint32_t human = 0;
  uint32_t computer = 0;

  BoardOwners() = default;
  explicit BoardOwners(const PerPoint<uint8_t>& owner) {
#if defined(__SSE2__)
    const point_bits_detail::BoardBytes bytes(owner);
    empty = bytes.Equal(0);
    human = bytes.Equal(kHuman);
    computer = bytes.Equal(kComputer);
#else
    empty = PointsEqual(owner, 0);
    human = PointsEqual(owner, kHuman);
    computer = PointsEqual(owner, kComputer);
#endif
  }

  // The points of owner 0, 1 or 2; no point has another owner.
  uint32_t Of(uint8_t owner) const {
    return owner == kHuman ? human : owner == kComputer ? computer : owner == 0 ? empty : 0;
  }
};

// Each owner's points and checkers, and the empty points that have a count: what the board
// check asks after every move.
struct BoardTally {
  uint32_t owned = 0;    // points whose owner is 0, 1 or 2
  uint32_t empty = 0;    // owner 0
  uint32_t zero = 0;     // count 0
  int checkers[3] = {};  // by owner, 1 and 2

  explicit BoardTally(const GameState& g) {
#if defined(__SSE2__)
    const point_bits_detail::BoardBytes owners(g.PointOwner);
    const point_bits_detail::BoardBytes counts(g.PointCount);
    empty = owners.Equal(0);
    owned = empty | owners.Equal(kHuman) | owners.Equal(kComputer);
    zero = counts.Equal(0);
    for (const uint8_t p : {kHuman, kComputer}) {
      checkers[p] = point_bits_detail::SumWhere(counts, owners, p);
    }
#else
    for (int r = 1; r <= kRows; ++r) {
      for (int c = 1; c <= kColumns; ++c) {
        const uint8_t owner = g.PointOwner[r][c];
        const uint32_t bit = uint32_t{1} << PointBit(r, c);
        if (owner <= 2) owned |= bit;
        if (owner == 0) empty |= bit;
        if (g.PointCount[r][c] == 0) zero |= bit;
        if (owner == kHuman || owner == kComputer) checkers[owner] += g.PointCount[r][c];
      }
    }
#endif
  }
};

}  // namespace zm
