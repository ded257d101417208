#pragma once

// The colours the 16 colour numbers of the screen are shown in. The game draws colour numbers
// only; a palette is chosen where a picture leaves the program (the window, the page, a PNG),
// so the screen, and everything computed from it, is the same under every palette.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/screen.h"

namespace zm {

using PaletteColours = std::array<uint32_t, kColours>;  // 0xRRGGBB by colour number

enum class PaletteName {
  kOriginal,  // the EGA colours, as the game was always seen
  kClear,     // the two sides apart in lightness too, for players who tell red from green badly
};

const PaletteColours& Colours(PaletteName name);
// "original" or "clear"; nullopt for anything else.
std::optional<PaletteName> PaletteNamed(std::string_view name);

}  // namespace zm
