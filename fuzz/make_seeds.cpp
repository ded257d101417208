// Writes the seed corpus: whole games of the sensible player, a stretch of random keys over
// scripted rolls full of doubles, and a short tour of every command. Each file is checked by
// playing it back as the fuzz target does. With --kept, the kept games of a few rounds at each
// level instead, for the kept game's target.
//   zemmat_fuzz_seeds DIR
//   zemmat_fuzz_seeds --kept DIR
#include <fstream>
#include <iostream>
#include <string>

#include "draw/table.h"
#include "game_input.h"
#include "host/headless/headless_backend.h"
#include "platform/graph.h"
#include "platform/storage.h"
#include "platform/system.h"
#include "players.h"
#include "rules/game_state.h"
#include "shell/shell.h"
#include "sim.h"
#include "trace.h"

namespace {

using zm::KeyCode;
using zm::fuzz::GameInput;

constexpr KeyCode Ext(uint8_t scan_code) { return KeyCode(zm::kExtendedKey | scan_code); }

// Records the keys the game actually reads.
class RecordingBackend : public zm::HeadlessBackend {
 public:
  std::vector<KeyCode> read;
  KeyCode ReadKey() override {
    const KeyCode key = HeadlessBackend::ReadKey();
    read.push_back(key);
    return key;
  }
};

// A whole game of the sensible player, with the fuzz target's clock seed.
GameInput AutoGame(uint64_t player_seed) {
  RecordingBackend backend;
  backend.clock_seed = 1;
  zm::Table table;
  zm::sim::GameWatcher watcher(table.state, 1, nullptr, {}, 300);
  zm::sim::AutoPlayer player(player_seed, watcher);
  backend.key_source = [&](bool blocking) { return player.NextKey(blocking); };
  zm::SetBackend(&backend);
  table.observer = &watcher;
  zm::ResetGraphics();
  try {
    zm::RunProgram(table);
  } catch (const zm::ProcessExit&) {
  } catch (const zm::sim::RoundLimit&) {
  }
  return {{}, backend.read};
}

bool Write(const std::string& path, const GameInput& input, bool whole_game) {
  const auto bytes = zm::fuzz::Encode(input);
  if (!bytes) {
    std::cerr << path << ": a key or roll has no byte\n";
    return false;
  }
  zm::sim::Options options;
  options.seed = 1;
  options.keys = input.keys;
  options.dice = input.dice;
  options.max_rounds = 300;
  const zm::sim::Summary summary = zm::sim::Run(options, nullptr);
  if (!summary.failure.empty() || (whole_game && summary.finished != 1)) {
    std::cerr << path << ": does not play back as recorded\n";
    return false;
  }
  std::ofstream(path, std::ios::binary) << *bytes;
  return true;
}

// The kept game of a run at `level` after `keys` (with the title's two first).
std::string KeptGame(zm::Level level, const std::vector<KeyCode>& keys) {
  zm::HeadlessBackend backend;
  backend.clock_seed = 1;
  backend.keys.assign(keys.begin(), keys.end());
  zm::SetBackend(&backend);
  zm::ResetGraphics();
  zm::ResetKeyboard();
  zm::MemoryStorage storage;
  zm::Table table;
  table.level = level;
  try {
    zm::RunProgram(table, {&storage, false});
  } catch (const zm::ScriptEnd&) {
  }
  return storage.texts["game"];
}

int WriteKept(const std::string& dir) {
  const std::vector<KeyCode> keys = {' ',     ' ', ' ',     Ext(77), ' ',     Ext(59), 'x', 8,
                                     Ext(67), ' ', Ext(71), '\t',    Ext(60), ' ',     26,  ' '};
  std::ofstream(dir + "/original") << KeptGame(zm::Level::kOriginal, keys);
  std::ofstream(dir + "/strong") << KeptGame(zm::Level::kStrong, keys);
  std::ofstream(dir + "/beginner") << KeptGame(zm::Level::kBeginner, keys);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--kept") return WriteKept(argv[2]);
  if (argc != 2) {
    std::cerr << "usage: zemmat_fuzz_seeds DIR | --kept DIR\n";
    return 2;
  }
  const std::string dir = argv[1];
  bool ok = true;
  for (const uint64_t seed : {11, 22, 33}) {
    ok &= Write(dir + "/auto-game-" + std::to_string(seed), AutoGame(seed), true);
  }

  GameInput doubles;
  for (int i = 0; i < 60; ++i) doubles.dice.push_back({uint8_t(i % 6 + 1), uint8_t(i % 6 + 1)});
  zm::sim::Rng rng(7);
  const KeyCode kRandomKeys[] = {' ',     ' ',     '\t',    Ext(72), Ext(80), Ext(75), Ext(77),
                                 Ext(71), Ext(79), Ext(67), Ext(59), ' ',     'a'};
  doubles.keys = {' ', ' '};
  for (int i = 0; i < 600; ++i) doubles.keys.push_back(kRandomKeys[rng.Below(13)]);
  ok &= Write(dir + "/doubles-random-keys", doubles, false);

  // Title, help opened and closed by an extended key, Tab, every cursor key, a refused and an
  // accepted Space, F9, then Esc.
  GameInput tour;
  tour.dice = {{3, 5}, {6, 1}, {2, 2}, {4, 4}};
  tour.keys = {' ',     ' ',     Ext(59), Ext(72), '\t', '\t',    Ext(72), Ext(80),
               Ext(75), Ext(77), Ext(71), Ext(79), ' ',  Ext(77), ' ',     Ext(67),
               Ext(59), 'a',     Ext(71), ' ',     ' ',  Ext(67), 27};
  ok &= Write(dir + "/command-tour", tour, false);
  return ok ? 0 : 1;
}
