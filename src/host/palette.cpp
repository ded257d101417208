#include "host/palette.h"

namespace zm {

namespace {

// The original's colours where the sides are not concerned. The human's checkers turn dark
// (a deep brick red in a lighter rim), the computer's nearly white (a pale green in a dark
// green rim), and the board field a middle grey between them, so each side stands apart from
// the field and from the other by lightness alone, which every kind of colour blindness keeps.
// The rims' colours also draw the point numbers, the help and round boxes and two of the
// computer's traces: those keep their hue and stay readable on their backgrounds.
constexpr PaletteColours kClear = {0x000000, 0x0000AA, 0x145A28, 0x00AAAA, 0xD25A1E, 0xAA00AA,
                                   0xAA5500, 0x949494, 0x555555, 0x5555FF, 0xE6FFE6, 0x55FFFF,
                                   0x7A1E00, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

}  // namespace

const PaletteColours& Colours(PaletteName name) {
  return name == PaletteName::kClear ? kClear : kPalette;
}

std::optional<PaletteName> PaletteNamed(std::string_view name) {
  if (name == "original") return PaletteName::kOriginal;
  if (name == "clear") return PaletteName::kClear;
  return std::nullopt;
}

}  // namespace zm
