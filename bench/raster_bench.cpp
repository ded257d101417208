// The raster operations on the game's own workload, and whole games through the runner, with
// Google Benchmark. Each case also reports the heap allocations one iteration makes once the
// caches are warm: a move is meant to make none.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "alloc_count.h"
#include "draw/draw.h"
#include "draw/table.h"
#include "host/headless/headless_backend.h"
#include "host/scaler.h"
#include "human/human.h"
#include "platform/cp866.h"
#include "platform/graph.h"
#include "platform/system.h"
#include "rules/game_state.h"
#include "rules/random.h"
#include "shell/shell.h"
#include "sim.h"

namespace zm {
namespace {

// The new game's screen fields and colours, the title left out, on a fresh headless screen.
class World {
 public:
  World() {
    SetBackend(&backend_);
    ResetGraphics();
    ResetKeyboard();
    SetUpScreen(table.screen);
  }
  ~World() { SetBackend(nullptr); }
  HeadlessBackend& backend() { return backend_; }
  Graphics& graphics() { return graphics_.graphics(); }

  Table table;

 private:
  ScopedGraphics graphics_;
  HeadlessBackend backend_;
};

// A middle-game position: both sides spread over several points, some stacks tall.
constexpr std::pair<int, int> kHumanPoints[] = {{1, 1}, {1, 4}, {1, 7}, {2, 8}, {2, 10}, {2, 12}};
constexpr std::pair<int, int> kComputerPoints[] = {{2, 1}, {2, 3},  {2, 5},
                                                   {1, 9}, {1, 11}, {1, 12}};
constexpr uint8_t kCounts[] = {5, 2, 3, 1, 3, 1};

void SetUpMiddleGame(Table& table) {
  GameState& g = table.state;
  for (int i = 0; i < 6; ++i) {
    for (const auto& [points, player] :
         {std::pair{kHumanPoints, kHuman}, std::pair{kComputerPoints, kComputer}}) {
      const auto [row, col] = points[i];
      g.PointOwner[row][col] = player;
      g.PointCount[row][col] = kCounts[i];
      g.CurrentPlayer = player;
      DrawStack(g, table.screen, row, col, kCounts[i]);
    }
  }
}

// What each cache and buffer of `graphics` holds, in bytes.
void ReportFootprint(benchmark::State& state, const Graphics& graphics) {
  std::size_t total = 0;
  for (const auto& [name, bytes] : graphics.Footprint()) {
    state.counters[std::string(name)] = static_cast<double>(bytes);
    total += bytes;
  }
  state.counters["total bytes"] = static_cast<double>(total);
}

void ReportAllocations(benchmark::State& state, long before) {
  state.counters["allocs/iter"] = benchmark::Counter(
      static_cast<double>(HeapAllocations() - before) / static_cast<double>(state.iterations()));
}

void BM_DrawBoard(benchmark::State& state) {
  World world;
  DrawBoard(world.table.screen);
  const long before = HeapAllocations();
  for (auto _ : state) {
    DrawBoard(world.table.screen);
    benchmark::DoNotOptimize(TheScreen().pixels.data());
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_DrawBoard);

// 30 stacks erased and drawn again, as the moves of a game do: each erase is the bar, the
// flood fill of the checker under it and the centre line; each draw the checkers one by one.
void BM_Stacks30(benchmark::State& state) {
  World world;
  GameState& g = world.table.state;
  DrawBoard(world.table.screen);
  SetUpMiddleGame(world.table);
  std::vector<std::pair<int, int>> points;
  for (int i = 0; i < 6; ++i) {
    points.push_back(kHumanPoints[i]);
    points.push_back(kComputerPoints[i]);
  }
  auto round = [&] {
    for (int k = 0; k < 30; ++k) {
      const auto [row, col] = points[k % points.size()];
      g.CurrentPlayer = g.PointOwner[row][col];
      EraseStack(g, world.table.screen, row, col);
      DrawStack(g, world.table.screen, row, col, g.PointCount[row][col]);
    }
  };
  round();
  const long before = HeapAllocations();
  for (auto _ : state) {
    round();
    benchmark::DoNotOptimize(TheScreen().pixels.data());
  }
  ReportAllocations(state, before);
  ReportFootprint(state, world.graphics());
}
BENCHMARK(BM_Stacks30);

// The help window: what lies under it saved, the window and its text drawn, a key, the screen
// put back.
void BM_HelpWindow(benchmark::State& state) {
  World world;
  DrawBoard(world.table.screen);
  SetUpMiddleGame(world.table);
  world.backend().key_source = [](bool) { return std::optional<KeyCode>(' '); };
  ShowHelp();
  const long before = HeapAllocations();
  for (auto _ : state) {
    ShowHelp();
    benchmark::DoNotOptimize(TheScreen().pixels.data());
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_HelpWindow);

// A frame of the title animation in a window of the given size: one more word drawn, as the
// title draws them, and the window's picture brought up to date (only this part is timed).
void BM_ScaleTitleWord(benchmark::State& state) {
  World world;
  SetFillStyle(kHatchFill, 1);
  Bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
  Scaler scaler;
  scaler.Resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  scaler.Scale(TheScreen());
  Random random(1);
  constexpr auto kWord = Cp866("Zemmat");
  int64_t pixels = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const int direction = static_cast<int>(random.Below(2));
    SetColor(static_cast<int>(random.Below(16)));
    SetTextStyle(kDefaultFont, direction, static_cast<int>(random.Below(10)) + 1);
    OutTextXY(static_cast<int>(random.Below(580)),
              static_cast<int>(random.Below(direction ? 175 : 349)), kWord.view());
    state.ResumeTiming();
    const Damage d = scaler.Scale(TheScreen());
    pixels += int64_t{d.w} * d.h;
  }
  state.counters["damaged px/frame"] =
      static_cast<double>(pixels) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ScaleTitleWord)->Args({800, 600})->Args({1920, 1080})->Args({3840, 2160});

// Whole games through the runner: title, about 45 rounds of both sides and the verdict, every
// picture drawn, with the auto player on the human's side; seeds 1, 2, 3 ... as the runner
// takes them, over and over past 1000.
void BM_WholeGame(benchmark::State& state) {
  sim::Options options;
  options.games = 1;
  options.human = sim::HumanMode::kAuto;
  uint64_t seed = 1;
  const long before = HeapAllocations();
  for (auto _ : state) {
    options.seed = seed;
    seed = seed % 1000 + 1;
    const sim::Summary summary = sim::Run(options, nullptr);
    benchmark::DoNotOptimize(summary.total_rounds);
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_WholeGame)->Unit(benchmark::kMillisecond);

// What the graphics layer holds, in bytes, after 50 whole games on one Graphics: the screen,
// the recording scratches and each cache, as Graphics::Footprint names them.
void BM_GraphicsFootprint(benchmark::State& state) {
  ScopedGraphics graphics;
  sim::Options options;
  options.games = 50;
  options.human = sim::HumanMode::kAuto;
  options.seed = 1;
  for (auto _ : state) benchmark::DoNotOptimize(sim::Run(options, nullptr).total_rounds);
  ReportFootprint(state, graphics.graphics());
}
BENCHMARK(BM_GraphicsFootprint)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zm

BENCHMARK_MAIN();
