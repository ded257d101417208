#pragma once

// Whole-picture checks against small PNGs kept in tests/golden/.
//
// On a mismatch the check writes <build>/golden-out/<name>.actual.png, <name>.diff.png (the
// differing pixels in light red over a dimmed copy of the expected picture) and
// <name>.compare.png (expected, actual and diff stacked), and says how to look at them and how
// to accept the new picture on purpose:
//   tools/golden-diff.sh <name>                   opens the comparison
//   ZEMMAT_UPDATE_GOLDEN=1 <test binary> --gtest_filter=...   rewrites tests/golden/<name>.png

#include <gtest/gtest.h>

#include <string>

#include "platform/screen.h"

namespace zm {

::testing::AssertionResult MatchesGolden(const Screen& screen, const std::string& name);

}  // namespace zm
