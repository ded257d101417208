/*
 * Plays seeded games of the whole program without a display and boils them down to counts, a
 * failure message or hashes. ParseOptions turns the command line into Options; Run builds a fresh
 * backend, table, watcher and player for each game, lets RunProgram go until it returns or an
 * exception ends it, and adds the result to one Summary. The signatures are the same Run with
 * fixed options: Signature sends the trace into a hashing stream, while ScreenSignature has the
 * backend hash each presented screen. WriteSignatures prints them one after another and stops at
 * the first failure.
 */
#include "sim.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <sstream>
#include <streambuf>

#include "ai/engine.h"
#include "draw/table.h"
#include "host/headless/headless_backend.h"
#include "host/key_names.h"
#include "platform/graph.h"
#include "platform/system.h"
#include "players.h"
#include "rules/game_state.h"
#include "rules/observer.h"
#include "screen_hash.h"
#include "shell/shell.h"
#include "trace.h"

namespace zm::sim {

namespace {

// Parses the value of a numeric option, digits only (no sign, no spaces); on a refusal sets
// `error`.
bool ParseNumber(const std::string& option, const std::string& text, uint64_t min, uint64_t max,
                 uint64_t& out, std::string& error) {
  // The qualified name is needed: the function being defined here hides zm::ParseNumber. On a
  // refusal out keeps its value.
  if (const std::optional<uint64_t> n = zm::ParseNumber(text, min, max)) {
    out = *n;
    return true;
  }
  error = option + " wants a whole number from " + std::to_string(min) + " to " +
          std::to_string(max) + ", not '" + text + "'";
  return false;
}

// Splits at whitespace, so runs of spaces count as one and a blank text gives no words.
std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The headless backend, hashing each screen it is given to show into `hash`.
class HashingBackend : public HeadlessBackend {
 public:
  // Where the running hash and the count of screens live, or null for a plain headless backend.
  // The two are set together, since count is dereferenced whenever hash is set. Run points them at
  // its Summary, so they carry on from one game to the next.
  uint64_t* hash = nullptr;
  long* count = nullptr;

  // Each screen is mixed into the result so far: the first gives h1 = Mix(0 ^ H1), the second h2 =
  // Mix(h1 ^ H2). The order of the screens therefore counts, and so does showing the same screen
  // twice.
  void Present(const Screen& screen) override {
    HeadlessBackend::Present(screen);
    if (!hash) return;
    *hash = Mix(*hash ^ HashScreen(screen));
    ++*count;
  }
};

}  // namespace

// Reads the arguments once from left to right and stops at the first error. Rules that depend on
// which options were named, such as what may go with --review, wait until the loop is over, so the
// order on the command line does not matter to them.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  static const std::set<std::string> kOptions = {
      "--games", "--seed",       "--human",    "--keys", "--dice",   "--trace",
      "--png",   "--max-rounds", "--computer", "--lang", "--palette"};
  Options o;
  std::set<std::string> given;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& opt = args[i];
    // Ends the parsing at once: what follows --help is not looked at, but an error before it has
    // already won.
    if (opt == "--help") {
      o.help = true;
      return o;
    }
    if (opt == "--signature") {
      // Counting the arguments, not the options seen so far, also refuses an option that comes
      // after --signature.
      if (args.size() != 1) {
        error = "--signature takes no other option";
        return std::nullopt;
      }
      o.signature = true;
      return o;
    }
    if (opt == "--review" || opt == "--json") {
      // A review plays nothing: no option of play goes with it.
      if (!given.insert(opt).second) {
        error = opt + " given twice";
        return std::nullopt;
      }
      if (opt == "--json") {
        o.json = true;
        continue;
      }
      // An empty name is refused, so an accepted --review always leaves review_path filled.
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = "--review wants the file name of a trace";
        return std::nullopt;
      }
      o.review_path = args[++i];
      continue;
    }
    if (kOptions.count(opt) == 0) {
      error = "unknown option " + opt;
      return std::nullopt;
    }
    // A second value would silently win over the first.
    if (!given.insert(opt).second) {
      error = opt + " given twice";
      return std::nullopt;
    }
    if (i + 1 >= args.size()) {
      error = "missing value for " + opt;
      return std::nullopt;
    }
    // The argument after an option is taken as its value whatever it looks like: in "--trace
    // --png" the trace goes to a file named --png.
    const std::string& value = args[++i];
    uint64_t n = 0;
    if (opt == "--games") {
      // The upper bound keeps the number within int for the cast below, as the one of --max-rounds
      // does.
      if (!ParseNumber(opt, value, 1, 100000000, n, error)) return std::nullopt;
      o.games = static_cast<int>(n);
    } else if (opt == "--seed") {
      if (!ParseNumber(opt, value, 0, UINT64_MAX, n, error)) return std::nullopt;
      o.seed = n;
    } else if (opt == "--human") {
      if (value == "script") {
        o.human = HumanMode::kScript;
      } else if (value == "auto") {
        o.human = HumanMode::kAuto;
      } else if (value == "monkey") {
        o.human = HumanMode::kMonkey;
      } else if (value == "engine") {
        o.human = HumanMode::kEngine;
      } else if (value == "random") {
        o.human = HumanMode::kRandom;
      } else if (value == "greedy") {
        o.human = HumanMode::kGreedy;
      } else {
        error = "--human wants auto, random, greedy, engine, monkey or script, not '" + value + "'";
        return std::nullopt;
      }
    } else if (opt == "--computer") {
      // "engine" was the strong level's first name; scripts still use it.
      if (value == "beginner") {
        o.computer = Level::kBeginner;
      } else if (value == "original") {
        o.computer = Level::kOriginal;
      } else if (value == "strong" || value == "engine") {
        o.computer = Level::kStrong;
      } else {
        error = "--computer wants beginner, original or strong, not '" + value + "'";
        return std::nullopt;
      }
    } else if (opt == "--keys") {
      std::string bad;
      std::optional<std::vector<KeyCode>> keys = ParseKeyNames(value, bad);
      if (!keys) {
        error = "unknown key name '" + bad + "'";
        return std::nullopt;
      }
      o.keys = std::move(*keys);
    } else if (opt == "--dice") {
      for (const std::string& w : Words(value)) {
        // Each word is one roll: "31 66" gives (3, 1) and then (6, 6), while "7" and "3-1" are
        // refused.
        if (w.size() != 2 || w[0] < '1' || w[0] > '6' || w[1] < '1' || w[1] > '6') {
          error = "a roll of --dice is two digits 1..6, not '" + w + "'";
          return std::nullopt;
        }
        o.dice.push_back({uint8_t(w[0] - '0'), uint8_t(w[1] - '0')});
      }
    } else if (opt == "--max-rounds") {
      if (!ParseNumber(opt, value, 1, 1000000, n, error)) return std::nullopt;
      o.max_rounds = static_cast<int>(n);
    } else if (opt == "--lang") {
      const std::optional<Language> language = LanguageNamed(value);
      if (!language) {
        error = "--lang wants en or ru, not '" + value + "'";
        return std::nullopt;
      }
      o.language = *language;
    } else if (opt == "--palette") {
      const std::optional<PaletteName> palette = PaletteNamed(value);
      if (!palette) {
        error = "--palette wants original or clear, not '" + value + "'";
        return std::nullopt;
      }
      o.palette = *palette;
    } else if (opt == "--trace") {
      if (value.empty()) {
        error = "--trace wants a file name or -";
        return std::nullopt;
      }
      o.trace_path = value;
    } else if (opt == "--png") {
      // "-" would be a file of that name here, where "-" is standard output for --trace.
      if (value.empty() || value == "-") {
        error = "--png wants a file name, not '" + value + "'";
        return std::nullopt;
      }
      o.png_path = value;
    }
  }
  if (given.count("--review") != 0 || given.count("--json") != 0) {
    if (given.count("--review") == 0) {
      error = "--json goes with --review";
      return std::nullopt;
    }
    // Here given holds --review, --json if it was named, and any option of play. "--review t
    // --json" makes two, which is allowed; adding "--seed 5" makes three and is refused.
    if (given.size() > (o.json ? 2u : 1u)) {
      error = "--review takes no option but --json";
      return std::nullopt;
    }
    return o;
  }
  // Without --human the keys decide: a list of keys is played as a script, and with none the auto
  // player takes the human's side. An explicit --human wins even when keys are given.
  if (given.count("--human") == 0) o.human = o.keys.empty() ? HumanMode::kAuto : HumanMode::kScript;
  return o;
}

// One pass of the loop is one game, and nothing but summary is carried between passes. A game that
// breaks an invariant is still counted before the loop stops.
Summary Run(const Options& options, std::ostream* trace) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  // The clock's seed is kept below 1000000007. Each game's opening trace line names the seed it
  // played, so a game can be asked for again with --seed.
  const uint64_t base_seed =
      options.seed ? *options.seed
                   : static_cast<uint64_t>(Clock::now().time_since_epoch().count()) % 1000000007;
  Summary summary;
  for (int game = 1; game <= options.games; ++game) {
    // Game 1 plays the base seed itself. The sum wraps, so after a base of 2^64 - 1 the second
    // game plays seed 0.
    const uint64_t seed = base_seed + static_cast<uint64_t>(game - 1);
    if (trace) *trace << "{\"event\":\"game\",\"game\":" << game << ",\"seed\":" << seed << "}\n";

    HashingBackend backend;
    if (options.hash_screens) {
      backend.hash = &summary.screens_hash;
      backend.count = &summary.presents;
    }
    backend.clock_seed = seed;
    // The keys here and the dice below are copied afresh, so with --games 3 the same script is
    // played three times from its start.
    backend.keys.assign(options.keys.begin(), options.keys.end());
    // Declared before the watcher, which keeps a reference to table.state and so must not outlive
    // it.
    Table table;
    GameWatcher watcher(table.state, game, trace, {options.dice.begin(), options.dice.end()},
                        options.max_rounds);
    // The auto player, the monkey and the random planner each get the game's seed XORed with a
    // constant of their own, so none is seeded with the same number as another or as the backend.
    AutoPlayer auto_player(seed ^ 0x5DEECE66DULL, watcher);
    MonkeyPlayer monkey(seed ^ 0x2545F4914F6CDD1DULL);
    std::optional<PlanPlayer> planned;
    if (options.human == HumanMode::kEngine) {
      planned.emplace(watcher, EnginePlanner());
    } else if (options.human == HumanMode::kRandom) {
      planned.emplace(watcher, RandomPlanner(seed ^ 0x9E3779B97F4A7C15ULL));
    } else if (options.human == HumanMode::kGreedy) {
      planned.emplace(watcher, GreedyPlanner());
    }
    // A script sets no key source and leaves the backend with the keys assigned above. The lambdas
    // refer to players that live until the end of this pass, as the backend does.
    if (options.human == HumanMode::kAuto) {
      backend.key_source = [&](bool blocking) { return auto_player.NextKey(blocking); };
    } else if (options.human == HumanMode::kMonkey) {
      backend.key_source = [&](bool blocking) { return monkey.NextKey(blocking); };
    } else if (planned) {
      backend.key_source = [&](bool blocking) { return planned->NextKey(blocking); };
    }
    table.level = options.computer;
    table.observer = &watcher;
    SetBackend(&backend);
    SetTextLanguage(options.language);
    // The screen and the drawing state start afresh in InitGraph, the program's first step.

    bool finished = false;
    // The inner try takes the ordinary ways a game stops. InvariantBroken has no handler there, so
    // the outer one catches it whether it comes from RunProgram or from the last Check.
    try {
      try {
        RunProgram(table);
      } catch (const ProcessExit&) {
        // Leaving the program counts as a finished game only if the watcher saw the game end;
        // until then its winner is 0.
        finished = watcher.winner() != 0;
      } catch (const ScriptEnd&) {
      } catch (const RoundLimit&) {
        ++summary.round_limited;
      }
      // The last move may have been followed by Esc or the script's end. A game cut short in
      // the title has no board to check yet.
      if (watcher.rounds() > 0) watcher.Check();
    } catch (const InvariantBroken& broken) {
      summary.failure = broken.what;
    }
    // The backend is a local of this pass and must not stay installed after it.
    SetBackend(nullptr);
    if (planned) summary.refused_spaces += planned->refused_spaces();
    ++summary.games;
    summary.total_rounds += watcher.rounds();
    if (finished) {
      ++summary.finished;
      // The condition picks which of the two counters is incremented.
      ++(watcher.winner() == kHuman ? summary.human_wins : summary.computer_wins);
    }
    if (!options.png_path.empty() && game == options.games) {
      // Cleared so that a value left by an earlier call is not taken for the reason; if it is
      // still 0 after a failure, the encoding is named instead.
      errno = 0;
      if (!WritePng(TheScreen(), options.png_path, Colours(options.palette))) {
        summary.png_error = errno != 0 ? std::strerror(errno) : "the picture could not be encoded";
      }
    }
    // A broken invariant ends the whole run, and so does a trace stream that has failed. Both are
    // tested after the game has been added to the summary.
    if (!summary.failure.empty() || (trace && !*trace)) break;
  }
  summary.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return summary;
}

// The mean and the speed are over all games played, unfinished ones included: 3 games with 100
// rounds give 33.33. No games or no measured time print as 0.
std::string SummaryLine(const Summary& s) {
  char buf[256];
  std::snprintf(buf, sizeof buf,
                "games=%d finished=%d human_wins=%d computer_wins=%d rounds_mean=%.2f "
                "games_per_s=%.1f",
                s.games, s.finished, s.human_wins, s.computer_wins,
                s.games ? double(s.total_rounds) / s.games : 0.0,
                s.seconds > 0 ? s.games / s.seconds : 0.0);
  return buf;
}

namespace {

// Hashes what is written to it, keeping nothing.
class HashBuf : public std::streambuf {
 public:
  // The starting value of 64-bit FNV-1a.
  uint64_t hash = 14695981039346656037ULL;

 protected:
  // The buffer has no put area, so single characters land here and longer runs in xsputn. Both
  // feed Add byte by byte, so the hash does not depend on how the output was cut into writes.
  // Returning not_eof keeps the stream good.
  int_type overflow(int_type ch) override {
    if (ch != traits_type::eof()) Add(static_cast<unsigned char>(ch));
    return traits_type::not_eof(ch);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    for (std::streamsize i = 0; i < n; ++i) Add(static_cast<unsigned char>(s[i]));
    return n;
  }

 private:
  // FNV-1a takes the XOR before the multiplication; the other order is a different hash.
  void Add(unsigned char byte) {
    hash ^= byte;
    hash *= 1099511628211ULL;
  }
};

}  // namespace

// Options not set here keep their defaults, so changing a default such as max_rounds or computer
// can change the signature too.
std::string Signature(HumanMode human, std::string& failure) {
  HashBuf buf;
  std::ostream out(&buf);
  Options options;
  options.games = 50;
  options.seed = 1;
  options.human = human;
  failure = Run(options, &out).failure;
  if (!failure.empty()) return {};
  // Sixteen digits and the terminating null; the format pads with zeros, so the length is fixed.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(buf.hash));
  return hex;
}

namespace {

// Keys for the scripted sets: every kind of key the board answers, over many turns, the help
// window opened and closed, turns given up and dice exchanged, cursor moves refused.
constexpr const char* kScreenScript =
    "space home space right space up space f1 x tab left space end space down space f9 "
    "home right right space f1 f2 space up left space tab space home space f9 "
    "end end space right left space up up space f1 space space f9 "
    "home space space space right space left space down space end space f9";

// One fixed run: games many games from first_seed on. Sets that share a player use separate seeds;
// the auto sets, for example, play 1 to 250, 251 to 500 and 501 to 600. Changing any field but the
// name may change the set's value.
struct ScreenSet {
  const char* name;
  HumanMode human;
  uint64_t first_seed;
  int games;
  Language language;
  int script_repeats;  // times kScreenScript is pressed, for the scripted sets
  bool escape;         // the script ends with Esc
};

// Over 1,000 games in all, split so that the sets can be checked side by side.
constexpr ScreenSet kScreenSets[] = {
    {"auto-1", HumanMode::kAuto, 1, 250, Language::kRussian, 0, false},
    {"auto-2", HumanMode::kAuto, 251, 250, Language::kRussian, 0, false},
    {"auto-en", HumanMode::kAuto, 501, 100, Language::kEnglish, 0, false},
    {"monkey-1", HumanMode::kMonkey, 1, 150, Language::kRussian, 0, false},
    {"monkey-2", HumanMode::kMonkey, 151, 150, Language::kRussian, 0, false},
    {"script-ru", HumanMode::kScript, 1, 100, Language::kRussian, 12, true},
    {"script-en", HumanMode::kScript, 101, 100, Language::kEnglish, 12, false},
};

}  // namespace

std::vector<std::string> ScreenSetNames() {
  std::vector<std::string> names;
  for (const ScreenSet& set : kScreenSets) names.push_back(set.name);
  return names;
}

// Runs the one set of that name without a trace. An unknown name is reported through failure, just
// as a broken invariant is.
std::string ScreenSignature(const std::string& name, std::string& failure) {
  for (const ScreenSet& set : kScreenSets) {
    if (name != set.name) continue;
    Options options;
    options.games = set.games;
    options.seed = set.first_seed;
    options.human = set.human;
    options.language = set.language;
    options.hash_screens = true;
    std::string bad;
    // Only names that ParseKeyNames knows belong in kScreenScript, as the result is used directly.
    // Sets of the auto player and the monkey repeat it 0 times and so get no keys.
    const std::optional<std::vector<KeyCode>> script = ParseKeyNames(kScreenScript, bad);
    for (int i = 0; i < set.script_repeats; ++i) {
      options.keys.insert(options.keys.end(), script->begin(), script->end());
    }
    if (set.escape) options.keys.push_back(27);
    const Summary summary = Run(options, nullptr);
    failure = summary.failure;
    if (!failure.empty()) return {};
    // Room for 16 digits, the colon, a 64-bit count with its sign and the null.
    char value[40];
    std::snprintf(value, sizeof value, "%016llx:%ld",
                  static_cast<unsigned long long>(summary.screens_hash), summary.presents);
    return value;
  }
  failure = "no set of screens named " + name;
  return {};
}

// The result speaks of the games alone: after a failed write it is still true, and the caller
// learns of that from the state of out.
bool WriteSignatures(std::ostream& out, std::string& failure) {
  for (const HumanMode human : {HumanMode::kAuto, HumanMode::kMonkey}) {
    const std::string hash = Signature(human, failure);
    if (!failure.empty()) return false;
    // The flush makes a failed write show in out now, before the next run of many games is
    // started.
    out << (human == HumanMode::kAuto ? "auto " : "monkey ") << hash << "\n" << std::flush;
    if (!out) return true;
  }
  for (const std::string& name : ScreenSetNames()) {
    const std::string value = ScreenSignature(name, failure);
    if (!failure.empty()) return false;
    out << "screens-" << name << " " << value << "\n" << std::flush;
    if (!out) return true;
  }
  return true;
}

}  // namespace zm::sim
