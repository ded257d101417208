#include "shell/traces.h"

#include <cstdint>

#include "platform/storage.h"

namespace zm {

namespace {

constexpr std::string_view kIndex = "traces";

std::string TraceName(uint64_t n) { return "trace-" + std::to_string(n); }

// The number the index holds; 0 for none, or for an index that is not one (edited by hand):
// counting starts again, and the names it had are written over in time.
uint64_t Latest(const std::optional<std::string>& index) {
  if (!index) return 0;
  std::string_view text = *index;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  if (text.empty() || text.size() > 18) return 0;
  uint64_t n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + uint64_t(c - '0');
  }
  return n;
}

}  // namespace

bool KeepTrace(Storage& storage, std::string_view trace, std::string& error) {
  std::string store_error;
  const bool changed = storage.Change(
      kIndex,
      [&](const std::optional<std::string>& old) -> std::optional<std::string> {
        const uint64_t n = Latest(old) + 1;
        if (!storage.Store(TraceName(n), trace, store_error)) return old;
        if (n > kKeptTraces) {
          std::string ignored;  // a trace left behind takes room, nothing more
          storage.Remove(TraceName(n - kKeptTraces), ignored);
        }
        return std::to_string(n) + "\n";
      },
      error);
  if (!store_error.empty()) error = store_error;
  return changed && store_error.empty();
}

std::optional<std::string> LatestTrace(Storage& storage, std::string& error) {
  error.clear();
  const std::optional<std::string> index = storage.Load(kIndex, error);
  if (!index) return std::nullopt;
  const uint64_t n = Latest(index);
  if (n == 0) return std::nullopt;
  return storage.Load(TraceName(n), error);
}

}  // namespace zm
