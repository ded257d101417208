// Replays: a seed gives the same run every time; a game played by tapping points replays the
// game played by keys; many games of both players keep the board sound after every move; and
// the signature of a fixed set of games holds still.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/key_names.h"
#include "platform/screen.h"
#include "sim.h"

namespace zm::sim {
namespace {

std::string TraceOf(const Options& options) {
  std::ostringstream out;
  EXPECT_EQ(Run(options, &out).failure, "");
  return out.str();
}

Options Games(HumanMode human, uint64_t seed, int games) {
  Options o;
  o.human = human;
  o.seed = seed;
  o.games = games;
  return o;
}

TEST(Replay, SameSeedSameTraceByteForByte) {
  Options scripted = Games(HumanMode::kScript, 77, 1);
  scripted.dice = {{6, 6}, {5, 2}, {1, 3}};
  scripted.keys = {' ', ' ', '\t', kExtendedKey | 77, ' ', kExtendedKey | 59, 'q', ' '};
  for (const Options& o :
       {Games(HumanMode::kAuto, 7, 3), Games(HumanMode::kMonkey, 7, 3), scripted}) {
    const std::string first = TraceOf(o);
    EXPECT_GT(first.size(), 1000u);
    EXPECT_EQ(TraceOf(o), first);
  }
}

TEST(Replay, EachGameIsAFreshRunOfItsSeed) {
  // Nothing of game 1 (generator, half-read key, screen, state) may leak into game 2.
  for (const HumanMode human : {HumanMode::kAuto, HumanMode::kMonkey}) {
    const std::string both = TraceOf(Games(human, 40, 2));
    std::string second = both.substr(both.find("{\"event\":\"game\",\"game\":2"));
    for (std::size_t at; (at = second.find("\"game\":2")) != std::string::npos;) {
      second.replace(at, 8, "\"game\":1");
    }
    EXPECT_EQ(second, TraceOf(Games(human, 41, 1)));
  }
}

// The value of "name":N or the text of "name":"..." in one trace line.
std::string Field(const std::string& line, const std::string& name) {
  const std::size_t at = line.find("\"" + name + "\":");
  if (at == std::string::npos) return {};
  std::size_t from = at + name.size() + 3;
  if (line[from] == '"') return line.substr(from + 1, line.find('"', from + 1) - from - 1);
  if (line[from] == '[') return line.substr(from, line.find(']', from) - from + 1);
  return line.substr(from, line.find_first_of(",}", from) - from);
}

// The taps (and the few keys) that play the human's side of `trace` again: a tap on the source
// point of every move, Tab where the player exchanged the dice, F9 where it gave a turn up. The
// taps fall on the field's half of the point and on its cursor strip in turn.
std::vector<std::string> TapsFor(const std::string& trace) {
  std::vector<std::string> words = {"space", "space"};  // the title
  std::istringstream lines(trace);
  bool strip = false;
  for (std::string line; std::getline(lines, line);) {
    if (Field(line, "player") != "1") continue;
    const std::string event = Field(line, "event");
    if (event == "swap" && Field(line, "by") == "tab") words.push_back("tab");
    if (event == "turn_end" && Field(line, "reason") == "f9") words.push_back("f9");
    if (event != "move") continue;
    const std::string from = Field(line, "from");  // [row,col]
    const int row = std::stoi(from.substr(1));
    const int col = std::stoi(from.substr(from.find(',') + 1));
    const int x = row == 1 ? 35 * col + 30 : 485 - 35 * col;
    const int y = row == 1 ? (strip ? 342 : 250) : (strip ? 7 : 100);
    strip = !strip;
    words.push_back("tap:" + std::to_string(x) + "," + std::to_string(y));
  }
  return words;
}

TEST(Replay, AGamePlayedByTappingPointsIsTheGamePlayedByKeys) {
  for (const uint64_t seed : {3, 11}) {
    SCOPED_TRACE(seed);
    Options by_keys = Games(HumanMode::kAuto, seed, 1);
    by_keys.max_rounds = 22;
    const std::string trace = TraceOf(by_keys);
    const Screen keys_screen = TheScreen();

    std::string script;
    for (const std::string& word : TapsFor(trace)) script += word + " ";
    std::string bad;
    Options by_taps = Games(HumanMode::kScript, seed, 1);
    by_taps.max_rounds = 22;
    by_taps.keys = *ParseKeyNames(script, bad);
    EXPECT_EQ(TraceOf(by_taps), trace);
    EXPECT_EQ(TheScreen().pixels, keys_screen.pixels);
  }
}

// Many games in shards that ctest runs side by side. The watcher checks the board before every
// move, at every turn's end and when a game stops, so a broken invariant ends the run with its
// reason in `failure`.
struct Shard {
  HumanMode human;
  uint64_t first_seed;
};

std::string Name(const Shard& s) {
  return (s.human == HumanMode::kAuto ? "Auto" : "Monkey") + std::to_string(s.first_seed);
}
void PrintTo(const Shard& s, std::ostream* os) { *os << Name(s); }

class ManyGames : public ::testing::TestWithParam<Shard> {};

TEST_P(ManyGames, FinishOrReachTheRoundLimitWithTheBoardSound) {
  Options o = Games(GetParam().human, GetParam().first_seed, 50);
  const Summary s = sim::Run(o, nullptr);
  EXPECT_EQ(s.failure, "");
  EXPECT_EQ(s.games, 50);
  EXPECT_EQ(s.finished + s.round_limited, s.games);
  EXPECT_EQ(s.human_wins + s.computer_wins, s.finished);
}

INSTANTIATE_TEST_SUITE_P(
    Shards, ManyGames,
    ::testing::Values(Shard{HumanMode::kAuto, 1000}, Shard{HumanMode::kAuto, 1050},
                      Shard{HumanMode::kAuto, 1100}, Shard{HumanMode::kAuto, 1150},
                      Shard{HumanMode::kMonkey, 1000}, Shard{HumanMode::kMonkey, 1050},
                      Shard{HumanMode::kMonkey, 1100}, Shard{HumanMode::kMonkey, 1150}),
    [](const auto& info) { return Name(info.param); });

// The stored signatures, one line per player ("auto HASH", "monkey HASH") and per set of
// presented screens ("screens-NAME HASH:PRESENTS").
std::string StoredSignature(const std::string& player) {
  std::ifstream file(std::string(ZEMMAT_SOURCE_DIR) + "/tests/golden/signature.txt");
  for (std::string name, hash; file >> name >> hash;) {
    if (name == player) return hash;
  }
  return "(none stored)";
}

// One test per player, so that ctest runs the two halves side by side.
class PlaySignature : public ::testing::TestWithParam<std::string> {};

TEST_P(PlaySignature, HoldsStill) {
  const std::string& player = GetParam();
  std::string failure;
  const std::string signature =
      Signature(player == "auto" ? HumanMode::kAuto : HumanMode::kMonkey, failure);
  ASSERT_EQ(failure, "");
  EXPECT_EQ(signature, StoredSignature(player))
      << "The play of the fixed " << player
      << " games changed. An unexpected change is a bug until explained. If play changed on "
         "purpose, regenerate with\n"
         "  build/test/zemmat-sim --signature > tests/golden/signature.txt\n"
         "and say in the same commit why play changed.";
}

INSTANTIATE_TEST_SUITE_P(Players, PlaySignature, ::testing::Values("auto", "monkey"),
                         [](const auto& info) { return info.param; });

// Every screen a player could see, over the fixed sets: drawing may change how it paints, never
// what is shown or when.
class ScreenSignature : public ::testing::TestWithParam<std::string> {};

TEST_P(ScreenSignature, HoldsStill) {
  const std::string& set = GetParam();
  std::string failure;
  const std::string signature = sim::ScreenSignature(set, failure);
  ASSERT_EQ(failure, "");
  EXPECT_EQ(signature, StoredSignature("screens-" + set))
      << "A presented screen of the fixed " << set
      << " games changed, or a present came or went. Unless play changed on purpose (see the "
         "play signature's note), this is a bug in the drawing.";
}

INSTANTIATE_TEST_SUITE_P(Sets, ScreenSignature, ::testing::ValuesIn(sim::ScreenSetNames()),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name) c = c == '-' ? '_' : c;
                           return name;
                         });

}  // namespace
}  // namespace zm::sim
