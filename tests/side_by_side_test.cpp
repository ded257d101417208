// Two whole games in one process, each on a graphics, a backend and a table of its own, played a
// round at a time in turn: each gives the trace and the last screen it gives alone. Nothing of a
// game lives outside what it holds.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "draw/table.h"
#include "host/headless/headless_backend.h"
#include "platform/backend.h"
#include "platform/graph.h"
#include "platform/screen.h"
#include "players.h"
#include "shell/shell.h"
#include "trace.h"

namespace zm::sim {
namespace {

class SteppedGame {
 public:
  explicit SteppedGame(uint64_t seed) : player_(seed ^ 0x5DEECE66DULL, watcher_) {
    backend_.clock_seed = seed;
    backend_.key_source = [this](bool blocking) { return player_.NextKey(blocking); };
    table_.observer = &watcher_;
    Installed([this] {
      SetBackend(&backend_);
      StartGame(table_);
    });
  }

  bool over() const { return over_; }
  std::string trace() const { return trace_.str(); }

  void PlayRound() {
    Installed([this] {
      const TurnResult result = zm::PlayRound(table_);
      if (result == TurnResult::kGoesOn) return;
      over_ = true;
      try {
        EndProgram(table_, result);
      } catch (const ProcessExit&) {
      }
    });
  }

  std::vector<uint8_t> Screen() {
    std::vector<uint8_t> pixels;
    Installed([&] { pixels.assign(TheScreen().pixels.begin(), TheScreen().pixels.end()); });
    return pixels;
  }

 private:
  // Runs `step` with this game's graphics, and with them its backend, installed.
  template <typename Step>
  void Installed(Step step) {
    Graphics* before = InstalledGraphics();
    SetGraphics(&graphics_);
    step();
    SetGraphics(before);
  }

  Graphics graphics_;
  HeadlessBackend backend_;
  Table table_;
  std::ostringstream trace_;
  GameWatcher watcher_{table_.state, 1, &trace_, {}, 1 << 30};
  AutoPlayer player_;
  bool over_ = false;
};

constexpr int kMaxRounds = 400;

TEST(SideBySide, TwoGamesInTurnPlayAsEachAlone) {
  const uint64_t seeds[] = {21, 22};
  std::vector<std::string> alone_traces;
  std::vector<std::vector<uint8_t>> alone_screens;
  for (const uint64_t seed : seeds) {
    SteppedGame game(seed);
    for (int round = 0; round < kMaxRounds && !game.over(); ++round) game.PlayRound();
    ASSERT_TRUE(game.over()) << "seed " << seed;
    ASSERT_NE(game.trace().find("\"event\":\"end\""), std::string::npos) << "seed " << seed;
    alone_traces.push_back(game.trace());
    alone_screens.push_back(game.Screen());
  }

  SteppedGame a(seeds[0]);
  SteppedGame b(seeds[1]);
  for (int round = 0; round < kMaxRounds && !(a.over() && b.over()); ++round) {
    if (!a.over()) a.PlayRound();
    if (!b.over()) b.PlayRound();
  }
  EXPECT_EQ(a.trace(), alone_traces[0]);
  EXPECT_EQ(b.trace(), alone_traces[1]);
  EXPECT_TRUE(a.Screen() == alone_screens[0]) << "the first game's last screen differs";
  EXPECT_TRUE(b.Screen() == alone_screens[1]) << "the second game's last screen differs";
}

}  // namespace
}  // namespace zm::sim
