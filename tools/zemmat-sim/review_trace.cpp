/*
 * Loads a trace from disk under a size cap and turns its text into a review of the games it
 * records. Both halves report trouble through error, the reader by returning false and the review
 * by returning an empty string.
 */
#include "review_trace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "ai/engine.h"
#include "ai/review.h"

namespace zm::sim {

bool ReadSmallFile(const std::string& path, std::string& text, std::string& error) {
  constexpr std::size_t kLimit = std::size_t{64} << 20;
  errno = 0;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                             std::fclose);
  if (!file) {
    error = std::strerror(errno);
    return false;
  }
  text.clear();
  char buf[1 << 16];
  for (;;) {
    const std::size_t n = std::fread(buf, 1, sizeof buf, file.get());
    text.append(buf, n);
    // The cap is tested after each block, so at most one block of 65536 bytes is ever held beyond
    // it.
    if (text.size() > kLimit) {
      error = "larger than a trace can be";
      return false;
    }
    // A short block means the end or an error; ferror below tells which.
    if (n < sizeof buf) break;
  }
  if (std::ferror(file.get())) {
    // A failed read may leave errno at 0, and EIO then still gives a reason.
    error = std::strerror(errno != 0 ? errno : EIO);
    return false;
  }
  return true;
}

std::string Review(const std::string& trace, bool json, std::string& error) {
  const std::optional<std::vector<GameRecord>> games = ReadTrace(trace, error);
  if (!games) return {};
  Engine engine;
  std::vector<GameReview> reviews;
  for (const GameRecord& g : *games) reviews.push_back(ReviewGame(g, engine));
  return json ? ReviewJson(reviews) : ReviewText(reviews);
}

}  // namespace zm::sim
