// zemmat-train: learns the engine's evaluation by play against the original computer, and
// writes it out as the source file the game is built with.
//
// The engine plays the human's side, the original computer the other, on games whose dice
// come from the trainer's own generator, seeded from --seed: they share nothing with the seeds
// the runner plays.
//
// --net teaches the network by temporal differences: batches of games are played with the
// network as it stood at the batch's start, each game's positions then move it, one game after
// the other in their order, towards the chance the positions after them show (TD(lambda)),
// the last towards the game's outcome. Otherwise the hand weights are tuned one at a time: a
// step up and a step down, kept only when it wins more of the same games; a pass that keeps
// nothing halves the step. Given the same options, either finds the same table on any thread
// count.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ai/engine.h"
#include "greedy.h"
#include "rules/game_state.h"
#include "rules/random.h"
#include "rules/rules.h"

namespace {

using zm::engine::kWeightCount;
using zm::engine::Weights;

constexpr const char* kUsage =
    "usage: zemmat-train [--games G] [--threads T] [--seed S] [--ply P] [--budget B]\n"
    "                    [--margin M] [--both-orders] [--passes N] [--step X] [--measure]\n"
    "                    [--net] [--batches N] [--batch B] [--rate A] [--lambda L]\n"
    "                    [--side human|computer] [--greedy-share F] [--out FILE]\n"
    "  --games G    games per trial (2000)\n"
    "  --threads T  threads that play (4)\n"
    "  --seed S     seed of the trainer's dice (1)\n"
    "  --ply P      how far the engine looks while tuning: 0, 1 or 2 (1)\n"
    "  --budget B   the look two ahead's budget in positions (the game's)\n"
    "  --margin M   the look two ahead's margin (the game's)\n"
    "  --widest W   the most plays looked at two ahead (the game's)\n"
    "  --both-orders  the look two ahead weighs the computer's a-b and b-a apart, not as one\n"
    "  --passes N   passes over the weights (3)\n"
    "  --step X     the first step, a share of each weight (0.3)\n"
    "  --measure    only play the shipped weights and print the win rate\n"
    "  --net        teach the network afresh instead, on top of the hand weights (plays at\n"
    "               --ply 0 unless told)\n"
    "  --batches N  batches of games to learn from (1000)\n"
    "  --batch B    games per batch (64)\n"
    "  --rate A     the learning rate (0.02); the last third learns at half of it\n"
    "  --lambda L   how far back each outcome reaches (0.7)\n"
    "  --side S     whose evaluation to learn: the human's (against the original computer,\n"
    "               the default) or the computer's, for the strong level (its network\n"
    "               only, against the engine on the human's side at --ply, with the\n"
    "               shipped human's network; starts from that network's table)\n"
    "  --greedy-share F  with --side computer, the share of games (0 to 1) whose human side\n"
    "               the original computer's own choice plays instead of the engine (0);\n"
    "               with --measure, 1 measures against it alone\n"
    "  --out FILE   the source file to write (src/ai/engine_weights.cpp, or\n"
    "               src/ai/engine_computer_weights.cpp for --side computer), after every\n"
    "               change\n";

// What the engine of each thread that plays plays with.
struct Setup {
  zm::engine::SearchDepth depth;
  const zm::engine::Net* net = nullptr;           // nullptr: the shipped one
  const Weights* weights = nullptr;               // nullptr: the shipped ones
  const zm::engine::Net* computer_net = nullptr;  // the computer's side's; nullptr: the shipped
  bool computer_side = false;  // the strong computer against the engine, not the original
  double greedy_share = 0;     // on the computer's side: games of the greedy human, not the engine
};

// Whether game `seed` has the greedy human on its side, for a share `share` of the games.
bool GreedyGame(uint64_t seed, double share) {
  uint64_t mix = seed ^ 0x67EEDULL;
  return static_cast<double>(zm::SplitMix64(mix) >> 11) * 0x1.0p-53 < share;
}

// The human's plan for its turn as it stands in `g`.
zm::TurnPlan HumanPlan(zm::Engine& engine, bool greedy, const zm::GameState& g) {
  return greedy ? zm::sim::GreedyHumanPlan(g) : engine.PlanHumanTurn(g);
}

zm::Engine EngineFor(const Setup& setup) {
  zm::Engine engine(setup.depth);
  engine.UseNet(setup.net);
  engine.UseWeights(setup.weights);
  engine.UseComputerNet(setup.computer_net);
  return engine;
}

// The computer's turn for the roll (c1, c2): the original computer's, or on the computer's
// side the strong computer's plan. False when the computer bore off its last checker.
bool ComputerTurn(zm::Engine& engine, bool strong, zm::GameState& g, uint8_t c1, uint8_t c2) {
  if (!strong) return zm::PlayOriginalComputer(g, c1, c2);
  zm::GameState start = g;
  ++start.TurnNumber;
  zm::StartComputerTurn(start, c1, c2);
  return zm::PlayComputerPlan(g, c1, c2, engine.PlanComputerTurn(start));
}

bool HumanWins(zm::Engine& engine, bool strong, bool greedy, uint64_t seed) {
  std::mt19937_64 rng(seed);
  auto die = [&rng] { return static_cast<uint8_t>(rng() % 6 + 1); };
  zm::GameState g;
  zm::NewGame(g);
  for (int round = 0; round < 400; ++round) {
    const uint8_t c1 = die(), c2 = die();
    if (!ComputerTurn(engine, strong, g, c1, c2)) return false;
    const uint8_t h1 = die(), h2 = die();
    zm::StartHumanTurn(g, h1, h2);
    const zm::TurnPlan plan = HumanPlan(engine, greedy, g);
    if (!zm::PlayHumanPlan(g, h1, h2, plan)) return true;
  }
  return false;
}

int Wins(const Setup& setup, int games, int threads, uint64_t seed) {
  std::atomic<int> next{0}, wins{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      zm::Engine engine = EngineFor(setup);
      for (int i; (i = next++) < games;) {
        const uint64_t game = seed * 1000003 + uint64_t(i);
        wins += HumanWins(engine, setup.computer_side, GreedyGame(game, setup.greedy_share), game);
      }
    });
  }
  for (std::thread& w : workers) w.join();
  return wins;
}

void Report(const char* what, int wins, int games) {
  const double p = double(wins) / games;
  std::printf("%s: %d of %d (%.1f %% +- %.1f)\n", what, wins, games, 100 * p,
              196 * std::sqrt(p * (1 - p) / games));
  std::fflush(stdout);
}

// One game of the trainer, as the network sees it: every position after a move, the human's
// chance in the end (1 a win, 0 a loss).
struct Game {
  std::vector<zm::engine::NetInputs> positions;
  float outcome = 0;
};

Game PlayRecorded(zm::Engine& engine, bool strong, bool greedy, uint64_t seed) {
  std::mt19937_64 rng(seed);
  auto die = [&rng] { return static_cast<uint8_t>(rng() % 6 + 1); };
  zm::GameState g;
  zm::NewGame(g);
  Game game;
  for (int round = 0; round < 400; ++round) {
    const uint8_t c1 = die(), c2 = die();
    if (!ComputerTurn(engine, strong, g, c1, c2)) return game;
    game.positions.push_back(engine.InputsOf(g, true));
    const uint8_t h1 = die(), h2 = die();
    zm::StartHumanTurn(g, h1, h2);
    const zm::TurnPlan plan = HumanPlan(engine, greedy, g);
    if (!zm::PlayHumanPlan(g, h1, h2, plan)) {
      game.outcome = 1;
      return game;
    }
    game.positions.push_back(engine.InputsOf(g, false));
  }
  game.outcome = 0.5f;  // never ends: neither side's
  return game;
}

// Moves `net` along one game: each position towards its lambda-return.
void Learn(zm::engine::Net& net, const Game& game, float rate, float lambda) {
  using zm::engine::kNetHidden;
  const std::size_t n = game.positions.size();
  std::vector<float> target(n);
  float next = game.outcome;
  for (std::size_t t = n; t-- > 0;) {
    target[t] = next;
    const float value = static_cast<float>(zm::engine::NetValue(net, game.positions[t]));
    next = (1 - lambda) * value + lambda * next;
  }
  for (std::size_t t = 0; t < n; ++t) {
    const zm::engine::NetInputs& x = game.positions[t];
    std::array<float, kNetHidden> hidden;
    const float value = static_cast<float>(zm::engine::NetValue(net, x, hidden.data()));
    const float delta = rate * (target[t] - value);  // the log-loss's slope at the output
    for (int h = 0; h < kNetHidden; ++h) {
      const float back = delta * net.out[h] * hidden[h] * (1 - hidden[h]);
      net.out[h] += delta * hidden[h];
      net.bias[h] += back;
      for (int k = 0; k < x.count; ++k) net.in[x.index[k]][h] += back * x.value[k];
    }
    net.out_bias += delta;
    net.hand += delta * x.hand;
  }
}

// The network's inputs as the game's table keeps them: a byte per weight, in steps of one
// scale per hidden unit.
struct Table {
  std::array<std::array<int8_t, zm::engine::kNetHidden>, zm::engine::kNetInputs> in{};
  std::array<float, zm::engine::kNetHidden> scale{};
};

Table Quantise(const zm::engine::Net& net) {
  Table t;
  for (int h = 0; h < zm::engine::kNetHidden; ++h) {
    float largest = 0;
    for (const auto& row : net.in) largest = std::max(largest, std::abs(row[h]));
    t.scale[h] = largest > 0 ? largest / 127 : 1;
    for (int k = 0; k < zm::engine::kNetInputs; ++k) {
      t.in[k][h] = static_cast<int8_t>(std::lround(net.in[k][h] / t.scale[h]));
    }
  }
  return t;
}

// The network as the game will read it back from the table.
zm::engine::Net Dequantised(const zm::engine::Net& net) {
  const Table t = Quantise(net);
  zm::engine::Net d = net;
  for (int k = 0; k < zm::engine::kNetInputs; ++k) {
    for (int h = 0; h < zm::engine::kNetHidden; ++h) d.in[k][h] = t.in[k][h] * t.scale[h];
  }
  return d;
}

std::string Literal(float v) {
  char number[32];
  std::snprintf(number, sizeof number, "%.9g", v);
  std::string literal = number;
  if (literal.find_first_of(".e") == std::string::npos) literal += ".0";
  return literal + "f";
}

std::string Floats(const float* v, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i % 4 ? " " : "\n    ") + Literal(v[i]) + ",";
  return s;
}

// The network's table and the function that fills `name` from it at its first call.
void WriteNet(std::ostream& out, const zm::engine::Net& net, const char* name) {
  using zm::engine::kNetHidden;
  using zm::engine::kNetInputs;
  const Table t = Quantise(net);
  out << "namespace {\n\n"
         "// Input to hidden unit, by input, in steps of kInStep.\n"
         "// clang-format off\n"
         "constexpr int8_t kIn[kNetInputs][kNetHidden] = {\n";
  for (int k = 0; k < kNetInputs; ++k) {
    out << "    {";
    for (int h = 0; h < kNetHidden; ++h) out << (h ? "," : "") << int{t.in[k][h]};
    out << "},\n";
  }
  out << "};\n// clang-format on\n";
  out << "constexpr float kInStep[kNetHidden] = {" << Floats(t.scale.data(), kNetHidden)
      << "\n};\nconstexpr float kBias[kNetHidden] = {" << Floats(net.bias.data(), kNetHidden)
      << "\n};\nconstexpr float kOut[kNetHidden] = {" << Floats(net.out.data(), kNetHidden)
      << "\n};\nconstexpr float kOutBias = " << Literal(net.out_bias)
      << ";\nconstexpr float kHand = " << Literal(net.hand) << ";\n\n}  // namespace\n\n";
  // Filled in at the first call, not by the compiler: folded into the program, the network
  // would take four times the table's room in the page.
  out << "const Net& " << name << "() {\n"
      << "  static Net net;\n"
         "  [[maybe_unused]] static const bool filled = [] {\n"
         "    for (int k = 0; k < kNetInputs; ++k) {\n"
         "      for (int h = 0; h < kNetHidden; ++h) net.in[k][h] = kIn[k][h] * kInStep[h];\n"
         "    }\n"
         "    for (int h = 0; h < kNetHidden; ++h) {\n"
         "      net.bias[h] = kBias[h];\n"
         "      net.out[h] = kOut[h];\n"
         "    }\n"
         "    net.out_bias = kOutBias;\n"
         "    net.hand = kHand;\n"
         "    return true;\n"
         "  }();\n"
         "  return net;\n"
         "}\n\n}  // namespace zm::engine\n";
}

bool Write(const Weights& w, const zm::engine::Net& net, const std::string& path) {
  std::ofstream out(path);
  out << "// The engine's evaluation weights. Written by tools/zemmat-train (see its --help).\n"
         "#include <cstdint>\n\n#include \"ai/engine.h\"\n\nnamespace zm::engine {\n\n"
         "const Weights& TunedWeights() {\n  static const Weights w = {\n";
  for (int k = 0; k < kWeightCount; ++k) {
    char number[32];
    std::snprintf(number, sizeof number, "%.4g", w[k]);
    std::string literal = number;
    if (literal.find_first_of(".e") == std::string::npos) literal += ".0";
    out << "      " << literal << "f,  // " << zm::engine::kWeightNames[k] << "\n";
  }
  out << "  };\n  return w;\n}\n\n";
  WriteNet(out, net, "ShippedNet");
  return static_cast<bool>(out);
}

bool WriteComputer(const zm::engine::Net& net, const std::string& command,
                   const std::string& path) {
  std::ofstream out(path);
  out << "// The computer's side's network, for the strong level. Written by tools/zemmat-train\n"
         "// (see its --help):\n//   zemmat-train"
      << command
      << "\n"
         "#include <cstdint>\n\n#include \"ai/engine.h\"\n\nnamespace zm::engine {\n\n";
  WriteNet(out, net, "ComputerNet");
  return static_cast<bool>(out);
}

// A deterministic start for the network: small weights from the trainer's own generator.
zm::engine::Net FreshNet(uint64_t seed) {
  std::mt19937_64 rng(seed ^ 0x5EED);
  zm::engine::Net net;
  for (auto& row : net.in) {
    for (float& v : row) v = static_cast<float>((rng() >> 11) * 0x1.0p-53 - 0.5) * 0.2f;
  }
  return net;
}

// Teaches `net` on `batches` batches of `batch` games; prints how the training games went.
void TeachNet(zm::engine::Net& net, const zm::engine::SearchDepth& depth, bool computer_side,
              double greedy_share, int batches, int batch, int threads, uint64_t seed, float rate,
              float lambda) {
  zm::engine::Net frozen = net;
  Setup setup = {.depth = depth, .computer_side = computer_side, .greedy_share = greedy_share};
  (computer_side ? setup.computer_net : setup.net) = &frozen;
  std::vector<Game> games(batch);
  int wins = 0, played = 0;
  for (int b = 0; b < batches; ++b) {
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
      workers.emplace_back([&] {
        zm::Engine engine = EngineFor(setup);  // a new one for each batch's network
        for (int i; (i = next++) < batch;) {
          const uint64_t game = seed * 1000003 + uint64_t(b) * batch + uint64_t(i);
          games[i] = PlayRecorded(engine, computer_side, GreedyGame(game, greedy_share), game);
        }
      });
    }
    for (std::thread& w : workers) w.join();
    const float r = b >= batches * 2 / 3 ? rate / 2 : rate;
    for (const Game& game : games) {
      Learn(net, game, r, lambda);
      wins += game.outcome == 1;
      ++played;
    }
    frozen = net;
    if ((b + 1) % 50 == 0 || b + 1 == batches) {
      char what[64];
      std::snprintf(what, sizeof what, "batches %d..%d", b + 2 - std::min(b + 1, 50), b + 1);
      Report(what, wins, played);
      wins = played = 0;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  int games = 2000, threads = 4, passes = 3;
  uint64_t seed = 1;
  double step = 0.3;
  bool measure = false, learn_net = false, ply_given = false, computer_side = false;
  int batches = 1000, batch = 64;
  float rate = 0.02f, lambda = 0.7f;
  double greedy_share = 0;
  zm::engine::SearchDepth depth;  // the game's, but for the depth
  depth.ply = 1;
  std::string out_path;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool has_value = i + 1 < argc;
    if (a == "--measure") {
      measure = true;
    } else if (a == "--games" && has_value) {
      games = std::stoi(argv[++i]);
    } else if (a == "--threads" && has_value) {
      threads = std::stoi(argv[++i]);
    } else if (a == "--seed" && has_value) {
      seed = std::stoull(argv[++i]);
    } else if (a == "--ply" && has_value) {
      depth.ply = std::stoi(argv[++i]);
      ply_given = true;
    } else if (a == "--net") {
      learn_net = true;
    } else if (a == "--batches" && has_value) {
      batches = std::stoi(argv[++i]);
    } else if (a == "--batch" && has_value) {
      batch = std::stoi(argv[++i]);
    } else if (a == "--rate" && has_value) {
      rate = std::stof(argv[++i]);
    } else if (a == "--lambda" && has_value) {
      lambda = std::stof(argv[++i]);
    } else if (a == "--budget" && has_value) {
      depth.budget = std::stol(argv[++i]);
    } else if (a == "--widest" && has_value) {
      depth.widest = std::stoul(argv[++i]);
    } else if (a == "--both-orders") {
      depth.paired = false;
    } else if (a == "--margin" && has_value) {
      depth.margin = std::stod(argv[++i]);
    } else if (a == "--passes" && has_value) {
      passes = std::stoi(argv[++i]);
    } else if (a == "--step" && has_value) {
      step = std::stod(argv[++i]);
    } else if (a == "--side" && has_value &&
               (argv[i + 1] == std::string("human") || argv[i + 1] == std::string("computer"))) {
      computer_side = argv[++i] == std::string("computer");
    } else if (a == "--greedy-share" && has_value) {
      greedy_share = std::stod(argv[++i]);
    } else if (a == "--out" && has_value) {
      out_path = argv[++i];
    } else {
      std::fputs(kUsage, a == "--help" ? stdout : stderr);
      return a == "--help" ? 0 : 2;
    }
  }
  if ((!measure && out_path.empty()) || games < 1 || threads < 1 || depth.ply < 0 ||
      depth.ply > 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if ((learn_net || computer_side) && !ply_given) depth.ply = 0;

  if (computer_side) {
    // The human's side plays with its shipped table; the computer's learns from where the
    // human's stands, whose inputs and hand terms it shares.
    if (measure) {
      Report(greedy_share > 0 ? "the engine or greedy against the strong computer"
                              : "the engine against the strong computer",
             Wins({.depth = depth, .computer_side = true, .greedy_share = greedy_share}, games,
                  threads, seed),
             games);
      return 0;
    }
    zm::engine::Net net = zm::engine::ShippedNet();
    TeachNet(net, depth, true, greedy_share, batches, batch, threads, seed, rate, lambda);
    const zm::engine::Net table = Dequantised(net);
    Report("the engine against the network as shipped",
           Wins({.depth = depth, .computer_net = &table, .computer_side = true}, games, threads,
                seed + 1),
           games);
    Report("greedy against the network as shipped",
           Wins({.depth = depth, .computer_net = &table, .computer_side = true, .greedy_share = 1},
                games, threads, seed + 1),
           games);
    // The options that decide the table, for the file's first lines: the threads and the
    // measuring games do not change it.
    std::string command;
    for (int i = 1; i < argc; ++i) {
      const std::string a = argv[i];
      if (a == "--threads" || a == "--games" || a == "--out") {
        ++i;
        continue;
      }
      command += " " + a;
    }
    if (!WriteComputer(net, command, out_path)) {
      std::fprintf(stderr, "zemmat-train: cannot write %s\n", out_path.c_str());
      return 1;
    }
    return 0;
  }
  if (learn_net) {
    zm::engine::Net net = FreshNet(seed);
    TeachNet(net, depth, false, 0, batches, batch, threads, seed, rate, lambda);
    const zm::engine::Net table = Dequantised(net);
    Report("the network as shipped",
           Wins({.depth = depth, .net = &table}, games, threads, seed + 1), games);
    if (!Write(zm::engine::TunedWeights(), net, out_path)) {
      std::fprintf(stderr, "zemmat-train: cannot write %s\n", out_path.c_str());
      return 1;
    }
    return 0;
  }

  Weights best = zm::engine::TunedWeights();
  int best_wins = Wins({.depth = depth, .weights = &best}, games, threads, seed);
  Report("shipped weights", best_wins, games);
  if (measure) return 0;

  for (int pass = 0; pass < passes; ++pass) {
    bool changed = false;
    for (int k = 0; k < kWeightCount; ++k) {
      for (const double sign : {1.0, -1.0}) {
        Weights trial = best;
        trial[k] = best[k] == 0 ? static_cast<float>(sign * step)
                                : static_cast<float>(best[k] * (1 + sign * step));
        const int wins = Wins({.depth = depth, .weights = &trial}, games, threads, seed);
        char what[96];
        std::snprintf(what, sizeof what, "pass %d, %s %.4g", pass + 1, zm::engine::kWeightNames[k],
                      trial[k]);
        Report(what, wins, games);
        if (wins > best_wins) {
          best = trial;
          best_wins = wins;
          changed = true;
          if (!Write(best, zm::engine::ShippedNet(), out_path)) {
            std::fprintf(stderr, "zemmat-train: cannot write %s\n", out_path.c_str());
            return 1;
          }
          break;
        }
      }
    }
    if (!changed) step /= 2;
  }
  Report("tuned weights", best_wins, games);
  return 0;
}
