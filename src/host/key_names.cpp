/*
 * Turns text into key codes and numbers, refusing whatever does not match whole. ParseKeyNames
 * splits at blanks and gives each word to ParseKeyName, which tries the fixed names, then function
 * keys, pointer presses and single characters; ParseNumber checks the digits for both numbered
 * forms.
 */
#include "host/key_names.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "host/pointer.h"
#include "platform/screen.h"

namespace zm {

std::optional<uint64_t> ParseNumber(std::string_view text, uint64_t min, uint64_t max) {
  const char* end = text.data() + text.size();
  uint64_t n = 0;
  const auto [stop, failed] = std::from_chars(text.data(), end, n);
  // from_chars takes no sign or leading blank for an unsigned type and reports overflow; stop
  // short of end means something follows the digits, as in "12x".
  if (text.empty() || failed != std::errc() || stop != end || n < min || n > max) {
    return std::nullopt;
  }
  return n;
}

std::optional<KeyCode> ParseKeyName(std::string_view name) {
  static constexpr std::pair<std::string_view, KeyCode> kNames[] = {
      {"esc", 27},
      {"tab", 9},
      {"space", 32},
      {"enter", 13},
      {"backspace", 8},
      {"left", kExtendedKey | scan::kLeft},
      {"right", kExtendedKey | scan::kRight},
      {"up", kExtendedKey | scan::kUp},
      {"down", kExtendedKey | scan::kDown},
      {"home", kExtendedKey | scan::kHome},
      {"end", kExtendedKey | scan::kEnd}};
  for (const auto& [n, key] : kNames) {
    if (name == n) return key;
  }
  // f1..f10 exactly: no sign, no leading zero.
  if (name.size() >= 2 && name[0] == 'f' && name[1] != '0') {
    // "f10" gives kF1 + 9, while "f11" is out of range and falls through to nullopt.
    if (const auto f = ParseNumber(name.substr(1), 1, 10)) {
      return KeyCode(kExtendedKey | (scan::kF1 + *f - 1));
    }
  }
  if (name.starts_with("tap:")) {
    const std::string_view point = name.substr(4);
    const size_t comma = point.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto x = ParseNumber(point.substr(0, comma), 0, kScreenWidth - 1);
    // The split is at the first comma, so in "tap:1,2,3" the y part is "2,3" and fails.
    const auto y = ParseNumber(point.substr(comma + 1), 0, kScreenHeight - 1);
    if (!x || !y) return std::nullopt;
    return PointerKeyAt(static_cast<int>(*x), static_cast<int>(*y));
  }
  // Space is left out, being a separator in scripts; it has its own name.
  if (name.size() == 1 && name[0] > ' ' && name[0] < 127) return KeyCode(name[0]);
  return std::nullopt;
}

std::optional<std::vector<KeyCode>> ParseKeyNames(std::string_view text, std::string& bad) {
  constexpr std::string_view kBlanks = " \t\n\v\f\r";
  std::vector<KeyCode> keys;
  for (size_t at = text.find_first_not_of(kBlanks); at != std::string_view::npos;) {
    // The last word may have no blank after it; npos is then cut to the text's length.
    const size_t end = std::min(text.find_first_of(kBlanks, at), text.size());
    const std::string_view word = text.substr(at, end - at);
    const std::optional<KeyCode> key = ParseKeyName(word);
    if (!key) {
      bad = word;
      return std::nullopt;
    }
    keys.push_back(*key);
    at = text.find_first_not_of(kBlanks, end);
  }
  return keys;
}

}  // namespace zm
