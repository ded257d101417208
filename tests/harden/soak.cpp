// Plays many headless games one after another, each from its own seed, and reports how they
// ended. Every game ends by a verdict or at the round limit, however slow the machine; a
// sanitizer report, or SIGTERM from whoever gave up waiting on a game that hangs, names the
// seed of the game in progress.
//   zemmat_soak --human auto|monkey --games N --seed FIRST [--max-rounds R]
// Prints one line: games, finished, unfinished (round limit), failures, slowest game, seconds.
// Exit code 0 only when every game ended by a verdict or the round limit; 3 after SIGTERM.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sim.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<uint64_t> g_seed{0};
static_assert(std::atomic<uint64_t>::is_always_lock_free, "read in a signal handler");

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
      .count();
}

// Called by AddressSanitizer as it ends the program; other builds leave it unused.
[[maybe_unused]] void SayWhichGame() {
  std::fprintf(stderr, "zemmat_soak: in the game of seed %llu\n",
               static_cast<unsigned long long>(g_seed.load()));
}

// SayWhichGame with what a signal handler may call.
extern "C" void SayWhichGameAndEnd(int) {
  char line[64] = "zemmat_soak: stopped in the game of seed ";
  size_t n = sizeof "zemmat_soak: stopped in the game of seed " - 1;
  char digits[20];
  size_t d = 0;
  for (uint64_t seed = g_seed.load(); d == 0 || seed != 0; seed /= 10) {
    digits[d++] = static_cast<char>('0' + seed % 10);
  }
  while (d > 0) line[n++] = digits[--d];
  line[n++] = '\n';
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, n);
  _exit(3);
}

bool ParseArgs(int argc, char** argv, zm::sim::HumanMode& human, long& games, uint64_t& seed,
               int& max_rounds) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string opt = argv[i];
    const std::string value = argv[i + 1];
    if (opt == "--human" && (value == "auto" || value == "monkey")) {
      human = value == "auto" ? zm::sim::HumanMode::kAuto : zm::sim::HumanMode::kMonkey;
    } else if (opt == "--games") {
      games = std::stol(value);
    } else if (opt == "--seed") {
      seed = std::stoull(value);
    } else if (opt == "--max-rounds") {
      max_rounds = std::stoi(value);
    } else {
      return false;
    }
  }
  return argc % 2 == 1 && games > 0 && max_rounds > 0;
}

}  // namespace

int main(int argc, char** argv) {
  zm::sim::HumanMode human = zm::sim::HumanMode::kAuto;
  long games = 0;
  uint64_t first_seed = 1;
  int max_rounds = 1000;
  if (!ParseArgs(argc, argv, human, games, first_seed, max_rounds)) {
    std::fprintf(stderr,
                 "usage: zemmat_soak --human auto|monkey --games N --seed FIRST "
                 "[--max-rounds R]\n");
    return 2;
  }
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_set_death_callback(SayWhichGame);
#endif

  std::signal(SIGTERM, SayWhichGameAndEnd);

  long finished = 0, unfinished = 0, failures = 0;
  int64_t slowest_ms = 0;
  const auto begin = Clock::now();
  for (long i = 0; i < games; ++i) {
    zm::sim::Options options;
    options.seed = first_seed + static_cast<uint64_t>(i);
    options.human = human;
    options.max_rounds = max_rounds;
    g_seed = *options.seed;
    const int64_t start = NowMs();
    const zm::sim::Summary s = zm::sim::Run(options, nullptr);
    slowest_ms = std::max(slowest_ms, NowMs() - start);
    if (!s.failure.empty()) {
      ++failures;
      std::fprintf(stderr, "zemmat_soak: seed %llu: %s\n",
                   static_cast<unsigned long long>(*options.seed), s.failure.c_str());
    } else if (s.finished == 1) {
      ++finished;
    } else if (s.round_limited == 1) {
      ++unfinished;
    } else {
      ++failures;
      std::fprintf(stderr, "zemmat_soak: seed %llu: ended without a verdict in round %ld\n",
                   static_cast<unsigned long long>(*options.seed), s.total_rounds);
    }
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
  std::printf(
      "games=%ld finished=%ld unfinished=%ld failures=%ld slowest_game_ms=%lld "
      "seconds=%.1f\n",
      games, finished, unfinished, failures, static_cast<long long>(slowest_ms), seconds);
  return failures == 0 ? 0 : 1;
}
