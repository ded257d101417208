// zemmat-train: teaches the engine's evaluation by play against the original computer, and
// writes it out as the source file the game is built with.
//
// Each round of training plays games with the current network: the engine plays the human's
// side with its usual look-ahead, the original computer the other. Every position in which the
// human is about to roll becomes an example; its target mixes the value the look-ahead found
// for the move played (a sample of the position's value under the current network) with the
// game's result. The network is then fitted to the examples and written out. The dice come
// from the trainer's own generator, seeded from --seed, so a run is reproducible, and they
// share nothing with the seeds the runner plays.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ai/engine.h"
#include "rules/game_state.h"

namespace {

using zm::engine::kHidden;
using zm::engine::kInputs;

constexpr const char* kUsage =
    "usage: zemmat-train [--rounds N] [--games G] [--threads T] [--seed S] [--mix M]\n"
    "                    [--epochs E] [--rate R] [--fresh] --out FILE\n"
    "  --rounds N   rounds of play and fitting (3)\n"
    "  --games G    games played per round (4000)\n"
    "  --threads T  threads that play (4)\n"
    "  --seed S     seed of the trainer's dice (1)\n"
    "  --mix M      weight of the game's result in a target, 0 to 1 (0.3); the first round of\n"
    "               --fresh uses the result alone\n"
    "  --epochs E   passes over the examples per round (4)\n"
    "  --rate R     the learning rate of the first pass; pass k uses R / k (0.005)\n"
    "  --fresh      start from a small random network, not from the shipped one\n"
    "  --out FILE   the source file to write (src/ai/engine_network.cpp); each round's\n"
    "               network is also kept as FILE.N\n";

struct Example {
  std::vector<std::pair<int16_t, float>> in;
  float search = 0;  // the look-ahead's value of the move played
  float result = 0;  // 1 when the human won
};

struct Net {
  std::vector<float> w1 = std::vector<float>(kInputs * kHidden);
  std::vector<float> b1 = std::vector<float>(kHidden);
  std::vector<float> w2 = std::vector<float>(kHidden);
  float b2 = 0;
  zm::engine::Network View() const { return {w1.data(), b1.data(), w2.data(), b2}; }
};

struct GameRecord {
  std::vector<Example> examples;
  bool human_won = false;
};

GameRecord PlayGame(uint64_t seed, int max_rounds) {
  std::mt19937_64 rng(seed);
  auto die = [&rng] { return static_cast<uint8_t>(rng() % 6 + 1); };
  GameRecord record;
  zm::GameState g = zm::OpeningPosition();
  std::array<std::pair<int16_t, float>, kInputs> in;
  for (int round = 0; round < max_rounds; ++round) {
    const uint8_t c1 = die(), c2 = die();
    if (!zm::PlayOriginalComputer(g, c1, c2)) break;
    Example e;
    const int n = zm::engine::Features(g, in);
    e.in.assign(in.begin(), in.begin() + n);
    const uint8_t h1 = die(), h2 = die();
    zm::StartHumanTurn(g, h1, h2);
    double chance = 0;
    const zm::TurnPlan plan = zm::PlanHumanTurn(g, false, &chance);
    e.search = static_cast<float>(chance);
    record.examples.push_back(std::move(e));
    if (!zm::PlayHumanPlan(g, h1, h2, plan)) {
      record.human_won = true;
      break;
    }
  }
  for (Example& e : record.examples) e.result = record.human_won ? 1.0f : 0.0f;
  return record;
}

void Fit(Net& net, std::vector<Example>& examples, float mix, int epochs, float base_rate,
         std::mt19937_64& rng) {
  std::array<float, kHidden> pre, h;
  for (int epoch = 0; epoch < epochs; ++epoch) {
    std::shuffle(examples.begin(), examples.end(), rng);
    const float rate = base_rate / (1 + epoch);
    double loss = 0;
    for (const Example& e : examples) {
      const float target = mix * e.result + (1 - mix) * e.search;
      std::copy(net.b1.begin(), net.b1.end(), pre.begin());
      for (const auto& [i, v] : e.in) {
        const float* row = &net.w1[i * kHidden];
        for (int j = 0; j < kHidden; ++j) pre[j] += row[j] * v;
      }
      float out = net.b2;
      for (int j = 0; j < kHidden; ++j) {
        h[j] = std::tanh(pre[j]);
        out += net.w2[j] * h[j];
      }
      const float p = 1 / (1 + std::exp(-out));
      loss -= target * std::log(p + 1e-7f) + (1 - target) * std::log(1 - p + 1e-7f);
      const float delta = p - target;
      for (int j = 0; j < kHidden; ++j) {
        const float dh = delta * net.w2[j] * (1 - h[j] * h[j]);
        net.w2[j] -= rate * delta * h[j];
        net.b1[j] -= rate * dh;
        for (const auto& [i, v] : e.in) net.w1[i * kHidden + j] -= rate * dh * v;
      }
      net.b2 -= rate * delta;
    }
    std::printf("  epoch %d: loss %.4f\n", epoch + 1, loss / examples.size());
    std::fflush(stdout);
  }
}

std::string Numbers(const std::vector<float>& values) {
  std::string out;
  std::string line = "   ";
  char buf[32];
  for (float v : values) {
    std::snprintf(buf, sizeof buf, " %.5g,", v);
    if (line.size() + std::strlen(buf) > 98) {
      out += line + "\n";
      line = "   ";
    }
    line += buf;
  }
  return out + line + "\n";
}

bool Write(const Net& net, const std::string& path) {
  std::ofstream out(path);
  char b2[32];
  std::snprintf(b2, sizeof b2, "%.7g", net.b2);
  out << "// The engine's evaluation network. Written by tools/zemmat-train (see its --help); do "
         "not\n// edit by hand.\n#include \"ai/engine.h\"\n\nnamespace zm::engine {\n\nnamespace "
         "{\n\n"
      << "const float kW1[kInputs * kHidden] = {\n"
      << Numbers(net.w1) << "};\nconst float kB1[kHidden] = {\n"
      << Numbers(net.b1) << "};\nconst float kW2[kHidden] = {\n"
      << Numbers(net.w2) << "};\n\n}  // namespace\n\n"
      << "const Network& TrainedNetwork() {\n  static const Network net{kW1, kB1, kW2, " << b2
      << "f};\n  return net;\n}\n\n}  // namespace zm::engine\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 3, games = 4000, threads = 4, epochs = 4;
  uint64_t seed = 1;
  float mix = 0.3f;
  float rate = 0.005f;
  bool fresh = false;
  std::string out_path;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool has_value = i + 1 < argc;
    if (a == "--fresh") {
      fresh = true;
    } else if (a == "--rounds" && has_value) {
      rounds = std::stoi(argv[++i]);
    } else if (a == "--games" && has_value) {
      games = std::stoi(argv[++i]);
    } else if (a == "--threads" && has_value) {
      threads = std::stoi(argv[++i]);
    } else if (a == "--epochs" && has_value) {
      epochs = std::stoi(argv[++i]);
    } else if (a == "--seed" && has_value) {
      seed = std::stoull(argv[++i]);
    } else if (a == "--mix" && has_value) {
      mix = std::stof(argv[++i]);
    } else if (a == "--rate" && has_value) {
      rate = std::stof(argv[++i]);
    } else if (a == "--out" && has_value) {
      out_path = argv[++i];
    } else {
      std::fputs(kUsage, a == "--help" ? stdout : stderr);
      return a == "--help" ? 0 : 2;
    }
  }
  if (out_path.empty() || rounds < 1 || games < 1 || threads < 1) {
    std::fputs(kUsage, stderr);
    return 2;
  }

  Net net;
  std::mt19937_64 rng(seed ^ 0x9E3779B97F4A7C15ULL);
  if (fresh) {
    std::normal_distribution<float> noise(0, 0.1f);
    for (float& w : net.w1) w = noise(rng);
    for (float& w : net.w2) w = noise(rng);
  } else {
    const zm::engine::Network& shipped = zm::engine::TrainedNetwork();
    std::copy(shipped.w1, shipped.w1 + kInputs * kHidden, net.w1.begin());
    std::copy(shipped.b1, shipped.b1 + kHidden, net.b1.begin());
    std::copy(shipped.w2, shipped.w2 + kHidden, net.w2.begin());
    net.b2 = shipped.b2;
  }

  for (int round = 0; round < rounds; ++round) {
    const zm::engine::Network view = net.View();
    zm::engine::UseNetwork(&view);
    std::vector<GameRecord> records(games);
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
      workers.emplace_back([&] {
        for (int i; (i = next++) < games;) {
          records[i] = PlayGame(seed * 1000003 + uint64_t(round) * games + i, 400);
        }
      });
    }
    for (std::thread& w : workers) w.join();
    zm::engine::UseNetwork(nullptr);

    std::vector<Example> examples;
    int wins = 0;
    for (GameRecord& r : records) {
      wins += r.human_won;
      for (Example& e : r.examples) examples.push_back(std::move(e));
    }
    const double p = double(wins) / games;
    std::printf("round %d: the engine won %d of %d (%.1f %% +- %.1f), %zu examples\n", round + 1,
                wins, games, 100 * p, 196 * std::sqrt(p * (1 - p) / games), examples.size());
    std::fflush(stdout);
    Fit(net, examples, fresh && round == 0 ? 1.0f : mix, epochs, rate, rng);
    if (!Write(net, out_path) || !Write(net, out_path + "." + std::to_string(round + 1))) {
      std::fprintf(stderr, "zemmat-train: cannot write %s\n", out_path.c_str());
      return 1;
    }
  }
  return 0;
}
