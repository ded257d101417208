#include "game_input.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace zm::fuzz {

namespace {

constexpr KeyCode Ext(uint8_t scan_code) { return KeyCode(kExtendedKey | scan_code); }

// Space and the cursor keys come more than once so that moves happen often.
constexpr std::array<KeyCode, 40> kKeys = {' ',
                                           ' ',
                                           ' ',
                                           ' ',
                                           '\t',
                                           '\r',
                                           'a',
                                           '1',
                                           8,
                                           255,
                                           Ext(scan::kF1),
                                           Ext(scan::kF2),
                                           Ext(scan::kF9),
                                           Ext(scan::kF9),
                                           Ext(scan::kF10),
                                           Ext(scan::kHome),
                                           Ext(scan::kHome),
                                           Ext(scan::kEnd),
                                           Ext(scan::kUp),
                                           Ext(scan::kUp),
                                           Ext(scan::kDown),
                                           Ext(scan::kDown),
                                           Ext(scan::kLeft),
                                           Ext(scan::kLeft),
                                           Ext(scan::kLeft),
                                           Ext(scan::kRight),
                                           Ext(scan::kRight),
                                           Ext(scan::kRight),
                                           Ext(scan::kPageUp),
                                           Ext(scan::kPageDown),
                                           Ext(scan::kCentre),
                                           Ext(scan::kInsert),
                                           Ext(scan::kDelete),
                                           Ext(32),
                                           Ext(0),
                                           Ext(255),
                                           's',
                                           'S',
                                           'h',
                                           ' '};
constexpr KeyCode kEsc = 27;
constexpr uint8_t kFirstEscByte = 0xF8;

}  // namespace

GameInput Decode(const uint8_t* data, std::size_t size) {
  GameInput input;
  if (size == 0) return input;
  const std::size_t rolls = std::min<std::size_t>(data[0] & 0x7F, size - 1);
  for (std::size_t i = 1; i <= rolls; ++i) {
    const uint8_t b = data[i] % 36;
    input.dice.push_back({uint8_t(b % 6 + 1), uint8_t(b / 6 + 1)});
  }
  for (std::size_t i = 1 + rolls; i < size; ++i) {
    input.keys.push_back(data[i] >= kFirstEscByte ? kEsc : kKeys[data[i] % kKeys.size()]);
  }
  return input;
}

std::optional<std::string> Encode(const GameInput& input) {
  if (input.dice.size() > 127) return std::nullopt;
  std::string bytes(1, static_cast<char>(input.dice.size()));
  for (const auto& [d1, d2] : input.dice) {
    if (d1 < 1 || d1 > 6 || d2 < 1 || d2 > 6) return std::nullopt;
    bytes += static_cast<char>((d1 - 1) + 6 * (d2 - 1));
  }
  for (const KeyCode key : input.keys) {
    if (key == kEsc) {
      bytes += static_cast<char>(kFirstEscByte);
      continue;
    }
    const auto* it = std::find(kKeys.begin(), kKeys.end(), key);
    if (it == kKeys.end()) return std::nullopt;
    bytes += static_cast<char>(std::distance(kKeys.begin(), it));
  }
  return bytes;
}

}  // namespace zm::fuzz
