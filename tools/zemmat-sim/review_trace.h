#pragma once

// The runner's review of a trace file.

#include <string>

namespace zm::sim {

// Reads a whole file of at most 64 MB, far more than a trace of a thousand games; false with
// the reason otherwise.
bool ReadSmallFile(const std::string& path, std::string& text, std::string& error);

// The review of every game of `trace`, as text or JSON; empty, with one line in `error`, when
// it is not a trace of finished games.
std::string Review(const std::string& trace, bool json, std::string& error);

}  // namespace zm::sim
