#pragma once

// The headless runner: plays whole games through the real program flow on the headless
// backend, with scripted keys and dice, a trace of every event, and invariant checks after
// every move.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "draw/table.h"      // Level
#include "host/key_names.h"  // the key names of --keys
#include "host/palette.h"
#include "platform/backend.h"
#include "platform/language.h"

namespace zm::sim {

enum class HumanMode { kScript, kAuto, kMonkey, kEngine, kRandom, kGreedy };

struct Options {
  int games = 1;
  // From the clock when absent. Game g plays seed + g - 1, modulo 2^64, so every seed a trace
  // names is one --seed takes.
  std::optional<uint64_t> seed;
  HumanMode human = HumanMode::kScript;
  Level computer = Level::kOriginal;  // who plays the computer's side
  std::vector<KeyCode> keys;
  std::vector<std::pair<uint8_t, uint8_t>> dice;
  int max_rounds = 1000;
  std::string trace_path;  // "" none, "-" stdout
  std::string png_path;    // "" none
  Language language = Language::kRussian;
  PaletteName palette = PaletteName::kOriginal;  // the colours of the --png picture
  bool signature = false;     // print the signatures of the fixed games instead of playing
  bool help = false;          // print the usage instead of playing
  std::string review_path;    // review the games of this trace instead of playing
  bool json = false;          // the review as JSON
  bool hash_screens = false;  // hash every presented screen into the summary
};

// Parses the command line; on a bad option or value, or an option given twice, returns nullopt
// and sets `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

struct Summary {
  int games = 0;
  int finished = 0;
  int human_wins = 0;
  int computer_wins = 0;
  int round_limited = 0;    // stopped at --max-rounds
  long refused_spaces = 0;  // Spaces the game refused to the players that plan whole turns
  long total_rounds = 0;
  double seconds = 0;
  std::string failure;    // an invariant that broke; empty when all held
  std::string png_error;  // why the picture could not be written; empty when it was
  // With hash_screens: a hash of every screen the backend was given to show, in order, and
  // how many there were.
  uint64_t screens_hash = 0;
  long presents = 0;
};

// Runs the games, writing the trace (if any) to `trace`. Stops after the game in which the
// trace stream failed: nothing more could be recorded.
Summary Run(const Options& options, std::ostream* trace);

std::string SummaryLine(const Summary& s);

// The signature of play: an FNV-1a 64 hash, as 16 hex digits, of the traces of 50 seeded
// games (seeds 1..50) with the auto player or the monkey. Any change to the rules, the
// computer's choices, the dice or the players changes it. Empty when an invariant broke, with
// the reason in `failure`.
std::string Signature(HumanMode human, std::string& failure);

// The fence over what a player sees: fixed sets of games (the auto player, the monkey and
// scripted keys, in both languages), each hashed over every presented screen. A set's value is
// "HASH:PRESENTS"; any change to any frame shown changes it. Empty when an invariant broke,
// with the reason in `failure`.
std::vector<std::string> ScreenSetNames();
std::string ScreenSignature(const std::string& name, std::string& failure);

// Writes the signatures of both players, one line each: "auto HASH" and "monkey HASH", then one
// line per set of presented screens: "screens-NAME HASH:PRESENTS". Each line goes out as soon
// as it is known, and a failed write stops the rest. False when an invariant broke, with the
// reason in `failure`.
bool WriteSignatures(std::ostream& out, std::string& failure);

}  // namespace zm::sim
