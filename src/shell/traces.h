#pragma once

// The traces of the last games finished in the window, kept beside the game for a review:
// "trace-N" for the last kKeptTraces games, N counting on from 1, and "traces" holding the
// number of the latest.

#include <optional>
#include <string>
#include <string_view>

namespace zm {

class Storage;

inline constexpr int kKeptTraces = 20;

// Keeps `trace` as the latest and forgets the one kKeptTraces before it. False, with a reason,
// when it could not be kept.
bool KeepTrace(Storage& storage, std::string_view trace, std::string& error);

// The latest trace kept; nullopt when there is none (`error` empty) or it cannot be read.
std::optional<std::string> LatestTrace(Storage& storage, std::string& error);

}  // namespace zm
