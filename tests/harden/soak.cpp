// Plays many headless games one after another, each from its own seed, and reports how they
// ended. A watchdog ends the program when a single game runs past its time limit, and a
// sanitizer report names the seed of the game that caused it.
//   zemmat_soak --human auto|monkey --games N --seed FIRST [--max-rounds R] [--game-limit S]
// Prints one line: games, finished, unfinished (round limit), failures, slowest game, seconds.
// Exit code 0 only when every game ended by a verdict or the round limit.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "sim.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<uint64_t> g_seed{0};
std::atomic<int64_t> g_game_start_ms{0};

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
      .count();
}

void SayWhichGame() {
  std::fprintf(stderr, "zemmat_soak: in the game of seed %llu\n",
               static_cast<unsigned long long>(g_seed.load()));
}

bool ParseArgs(int argc, char** argv, zm::sim::HumanMode& human, long& games, uint64_t& seed,
               int& max_rounds, int& limit_s) {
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
    } else if (opt == "--game-limit") {
      limit_s = std::stoi(value);
    } else {
      return false;
    }
  }
  return argc % 2 == 1 && games > 0 && max_rounds > 0 && limit_s > 0;
}

}  // namespace

int main(int argc, char** argv) {
  zm::sim::HumanMode human = zm::sim::HumanMode::kAuto;
  long games = 0;
  uint64_t first_seed = 1;
  int max_rounds = 1000;
  int limit_s = 60;
  if (!ParseArgs(argc, argv, human, games, first_seed, max_rounds, limit_s)) {
    std::fprintf(stderr,
                 "usage: zemmat_soak --human auto|monkey --games N --seed FIRST "
                 "[--max-rounds R] [--game-limit SECONDS]\n");
    return 2;
  }
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_set_death_callback(SayWhichGame);
#endif

  std::thread watchdog([limit_s] {
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      const int64_t start = g_game_start_ms.load();
      if (start != 0 && NowMs() - start > limit_s * 1000LL) {
        std::fprintf(stderr, "zemmat_soak: a game ran longer than %d s (hung)\n", limit_s);
        SayWhichGame();
        std::_Exit(3);
      }
    }
  });
  watchdog.detach();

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
    g_game_start_ms = start;
    const zm::sim::Summary s = zm::sim::Run(options, nullptr);
    g_game_start_ms = 0;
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
