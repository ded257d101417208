/*
 * Compares a screen with a stored PNG, pixel by pixel, as palette indexes. MatchesGolden first
 * looks at the environment: when asked to update, it overwrites the stored picture and succeeds
 * without comparing. Otherwise ReadGolden loads the picture, and a full match returns before
 * anything is written. A mismatch, or a golden that cannot be read, goes on to write pictures for
 * inspection and to build the failure message.
 */
#include "support/golden.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "host/headless/headless_backend.h"

namespace zm {

namespace {

namespace fs = std::filesystem;

// Goldens live in the source tree, so an update changes the files that later runs compare with;
// the pictures of a failure go to the build tree instead.
fs::path GoldenPath(const std::string& name) {
  return fs::path(ZEMMAT_SOURCE_DIR) / "tests" / "golden" / (name + ".png");
}

fs::path OutDir() { return fs::path(ZEMMAT_BINARY_DIR) / "golden-out"; }

// Reads a PNG of the screen's size into palette indexes; colours outside the palette fail.
std::optional<std::vector<uint8_t>> ReadGolden(const fs::path& path, std::string& why) {
  png_image image{};
  // libpng's simplified reader requires a zeroed structure with the version filled in before the
  // first call.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    why = "cannot read " + path.string();
    return std::nullopt;
  }
  if (image.width != kScreenWidth || image.height != kScreenHeight) {
    // Leaving between begin and finish means the reader's state must be freed here;
    // png_image_finish_read frees it by itself, also when it fails.
    png_image_free(&image);
    why = path.string() + " is not " + std::to_string(kScreenWidth) + " x " +
          std::to_string(kScreenHeight);
    return std::nullopt;
  }
  // Asks libpng to convert whatever the file stores to three bytes per pixel. PNG_IMAGE_SIZE
  // depends on the format, so the buffer is sized after this.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    why = "cannot decode " + path.string();
    return std::nullopt;
  }
  std::vector<uint8_t> indexes(kScreenWidth * kScreenHeight);
  for (std::size_t i = 0; i < indexes.size(); ++i) {
    const uint32_t c =
        (uint32_t{rgb[3 * i]} << 16) | (uint32_t{rgb[3 * i + 1]} << 8) | uint32_t{rgb[3 * i + 2]};
    int found = -1;
    for (int p = 0; p < kColours; ++p) {
      if (kPalette[p] == c) found = p;
    }
    if (found < 0) {
      why = path.string() + " holds a colour outside the 16-colour palette";
      return std::nullopt;
    }
    indexes[i] = static_cast<uint8_t>(found);
  }
  return indexes;
}

}  // namespace

::testing::AssertionResult MatchesGolden(const Screen& screen, const std::string& name) {
  const fs::path golden = GoldenPath(name);
  const char* update = std::getenv("ZEMMAT_UPDATE_GOLDEN");
  // Unset, empty or starting with '0' means compare; other values, such as 1, rewrite the golden.
  if (update != nullptr && *update != '\0' && *update != '0') {
    if (!WritePng(screen, golden.string())) {
      return ::testing::AssertionFailure() << "cannot write " << golden;
    }
    std::printf("golden %s rewritten: %s\n", name.c_str(), golden.c_str());
    return ::testing::AssertionSuccess();
  }

  std::string why;
  const std::optional<std::vector<uint8_t>> expected = ReadGolden(golden, why);
  std::size_t differing = 0;
  // The box starts inside out, so the first differing pixel sets all four sides. A single one at
  // (10, 20) gives x 10..10 and y 20..20.
  int x1 = kScreenWidth, y1 = kScreenHeight, x2 = -1, y2 = -1;
  if (expected) {
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        if ((*expected)[y * kScreenWidth + x] == screen.At(x, y)) continue;
        ++differing;
        x1 = std::min(x1, x);
        y1 = std::min(y1, y);
        x2 = std::max(x2, x);
        y2 = std::max(y2, y);
      }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
  }

  std::error_code ec;
  // The error_code overload reports a failure without throwing, so trouble with the directory does
  // not hide the mismatch itself.
  fs::create_directories(OutDir(), ec);
  const fs::path actual = OutDir() / (name + ".actual.png");
  const fs::path diff = OutDir() / (name + ".diff.png");
  const fs::path compare = OutDir() / (name + ".compare.png");
  WritePng(screen, actual.string());
  if (expected) {
    const std::size_t n = kScreenWidth * kScreenHeight;
    // Pixels are stored row by row, so three pictures placed end to end form one picture of the
    // same width and three times the height: expected at 0, actual at n, diff at 2n.
    std::vector<uint8_t> stacked(3 * n);
    Screen diff_screen;
    for (std::size_t i = 0; i < n; ++i) {
      const uint8_t want = (*expected)[i];
      const uint8_t got = screen.pixels[i];
      // Matching pixels dimmed to dark grey or black, differing ones light red.
      const uint8_t d = want != got ? 12 : (want == 0 ? 0 : 8);
      diff_screen.pixels[i] = d;
      stacked[i] = want;
      stacked[n + i] = got;
      stacked[2 * n + i] = d;
    }
    WritePng(diff_screen, diff.string());
    WritePalettePng(stacked.data(), kScreenWidth, 3 * kScreenHeight, compare.string());
  }

  auto failure = ::testing::AssertionFailure();
  // Without a readable golden there is no box and no diff, so the message gives ReadGolden's
  // reason instead.
  if (expected) {
    failure << differing << " pixels differ from " << golden << " within x " << x1 << ".." << x2
            << ", y " << y1 << ".." << y2 << ".\n"
            << "  expected | actual | diff stacked: " << compare << "\n"
            << "  diff: " << diff << "\n";
  } else {
    failure << why << "\n";
  }
  failure << "  actual: " << actual << "\n"
          << "  look:   tools/golden-diff.sh " << name << "\n"
          << "  accept the new picture on purpose: ZEMMAT_UPDATE_GOLDEN=1 and run this test "
             "again (--gtest_filter=...).";
  return failure;
}

}  // namespace zm
