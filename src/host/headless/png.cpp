/*
 * Writes palette indexes to a PNG through libpng, one byte a pixel, leaving the colours to the
 * file's own palette. WritePng hands the screen's pixels to WritePalettePng with -1, so no colour
 * is transparent.
 */
#include <png.h>

#include <cstdio>
#include <memory>

#include "host/headless/headless_backend.h"

namespace zm {

bool WritePalettePng(const uint8_t* indexes, int width, int height, const std::string& path,
                     int transparent, const PaletteColours& colours) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this setjmp, which then returns nonzero, so
  // failures in the later png calls end here too; the file is closed by its unique_ptr.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[kColours];
  for (int i = 0; i < kColours; ++i) {
    // The casts keep the low byte of each shift: 0xAA5500 gives 170, 85 and 0.
    palette[i].red = static_cast<png_byte>(colours[i] >> 16);
    palette[i].green = static_cast<png_byte>(colours[i] >> 8);
    palette[i].blue = static_cast<png_byte>(colours[i]);
  }
  png_set_PLTE(png, info, palette, kColours);
  png_byte alpha[kColours];
  if (transparent >= 0 && transparent < kColours) {
    // One alpha value per palette entry, 255 being opaque.
    for (int i = 0; i < kColours; ++i) alpha[i] = i == transparent ? 0 : 255;
    png_set_tRNS(png, info, alpha, kColours, nullptr);
  }
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    png_write_row(png, const_cast<png_bytep>(indexes + static_cast<std::size_t>(y) * width));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // A small picture reaches the file only as it closes, where a full disk shows.
  return std::fclose(file.release()) == 0;
}

bool WritePng(const Screen& screen, const std::string& path, const PaletteColours& colours) {
  return WritePalettePng(screen.pixels.data(), kScreenWidth, kScreenHeight, path, -1, colours);
}

}  // namespace zm
