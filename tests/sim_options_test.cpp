// The runner's command line: what it accepts, the clear refusals before any game is played,
// outputs that cannot be written, and its exit codes, run as the real program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "sim.h"

namespace zm::sim {
namespace {

TEST(SimOptions, ParsesEveryOption) {
  std::string error;
  const auto o =
      ParseOptions({"--games", "3", "--seed", "42", "--keys", "space f1 right x esc", "--dice",
                    "52 33", "--max-rounds", "7", "--trace", "-", "--png", "a.png", "--lang", "en"},
                   error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->games, 3);
  EXPECT_EQ(o->seed, 42u);
  EXPECT_EQ(o->human, HumanMode::kScript);  // keys given, no --human
  const std::vector<KeyCode> keys = {32, kExtendedKey | 59, kExtendedKey | 77, 'x', 27};
  EXPECT_EQ(o->keys, keys);
  const std::vector<std::pair<uint8_t, uint8_t>> dice = {{5, 2}, {3, 3}};
  EXPECT_EQ(o->dice, dice);
  EXPECT_EQ(o->max_rounds, 7);
  EXPECT_EQ(o->trace_path, "-");
  EXPECT_EQ(o->png_path, "a.png");
  EXPECT_EQ(o->language, Language::kEnglish);
}

TEST(SimOptions, RefusesBadValuesWithAMessage) {
  const std::vector<std::vector<std::string>> bad = {
      {"--keys", "space jump"}, {"--dice", "70"}, {"--dice", "5"},        {"--dice", "123"},
      {"--games", "0"},         {"--seed", "-1"}, {"--human", "robot"},   {"--max-rounds", "x"},
      {"--colour", "red"},      {"--games"},      {"--computer", "auto"}, {"--lang", "de"},
      {"--lang", "EN"}};
  for (const auto& args : bad) {
    std::string error;
    EXPECT_FALSE(ParseOptions(args, error)) << args[0];
    EXPECT_FALSE(error.empty()) << args[0];
  }
}

TEST(SimOptions, AutoPlayerAndRussianByDefault) {
  std::string error;
  EXPECT_EQ(ParseOptions({}, error)->human, HumanMode::kAuto);
  EXPECT_EQ(ParseOptions({}, error)->language, Language::kRussian);
}

// Runs the built zemmat-sim with `args` (through the shell, so they may redirect its standard
// output); returns its exit code and fills what it wrote to stdout and stderr.
int RunBinary(const std::string& args, std::string& out, std::string& err) {
  const std::string dir = ZEMMAT_BINARY_DIR;
  // ctest runs the tests of this file side by side: each call gets its own file.
  static int calls = 0;
  const std::string err_path = dir + "/sim_options_stderr." + std::to_string(getpid()) + "." +
                               std::to_string(++calls) + ".txt";
  FILE* pipe = popen((dir + "/zemmat-sim " + args + " 2>" + err_path).c_str(), "r");
  if (!pipe) return -1;
  out.clear();
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  const int status = pclose(pipe);
  std::ifstream e(err_path);
  err.assign(std::istreambuf_iterator<char>(e), {});
  std::remove(err_path.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A folder of its own under the build folder for one test, emptied first.
std::string FreshFolder(const std::string& name) {
  const std::string dir = std::string(ZEMMAT_BINARY_DIR) + "/" + name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(SimCommandLine, RefusesWhatItCanBeforePlayingAndSaysWhy) {
  struct Case {
    const char* args;
    int code;
    const char* err;  // a part of stderr; "" when stderr must be empty
    const char* out;  // a part of stdout; "" when stdout must be empty
  };
  const Case cases[] = {
      {"--help", 0, "", "usage: zemmat-sim"},
      {"--help", 0, "", "exit codes"},
      {"--colour red", 2, "unknown option --colour", ""},
      {"play", 2, "unknown option play", ""},
      {"--games", 2, "missing value for --games", ""},
      {"--games 0", 2, "--games wants a whole number", ""},
      {"--games ' 3'", 2, "--games wants a whole number", ""},
      {"--games +2", 2, "--games wants a whole number", ""},
      {"--games 3x", 2, "--games wants a whole number", ""},
      {"--seed -1", 2, "--seed wants a whole number", ""},
      {"--seed 18446744073709551616", 2, "--seed wants a whole number", ""},
      {"--max-rounds x", 2, "--max-rounds wants a whole number", ""},
      {"--keys f01", 2, "unknown key name 'f01'", ""},
      {"--keys 'space jump'", 2, "unknown key name 'jump'", ""},
      {"--dice '52 70'", 2, "two digits 1..6, not '70'", ""},
      {"--human robot", 2, "--human wants auto, random, greedy, engine, monkey or script", ""},
      {"--computer robot", 2, "--computer wants beginner, original or strong", ""},
      {"--trace ''", 2, "--trace wants a file name or -", ""},
      {"--png ''", 2, "--png wants a file name", ""},
      {"--png -", 2, "--png wants a file name", ""},
      {"--seed 1 --games 2 --seed 3", 2, "--seed given twice", ""},
      {"--signature --games 2", 2, "--signature takes no other option", ""},
      // Refused at once: nothing is played, so the trace on stdout stays empty.
      {"--trace - --png no/such/folder/shot.png", 2,
       "cannot write no/such/folder/shot.png: No such file or directory", ""},
      {"--trace no/such/folder/games.jsonl", 2,
       "cannot write no/such/folder/games.jsonl: No such file or directory", ""},
      {"--trace - --png /dev/null/shot.png", 2, "cannot write /dev/null/shot.png: Not a directory",
       ""},
      {"--trace - --png /", 2, "cannot write /: Is a directory", ""},
      // Every seed a run can write is a seed the command line takes.
      {"--seed 18446744073709551615 --max-rounds 1", 0, "", "games=1 "},
      // Devices keep nothing that two outputs could spoil.
      {"--max-rounds 1 --trace /dev/null --png /dev/null", 0, "", "games=1 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    std::string out, err;
    EXPECT_EQ(RunBinary(c.args, out, err), c.code);
    if (*c.err) {
      EXPECT_EQ(err.rfind("zemmat-sim: ", 0), 0u) << err;
      EXPECT_NE(err.find(c.err), std::string::npos) << err;
    } else {
      EXPECT_EQ(err, "");
    }
    if (*c.out) {
      EXPECT_NE(out.find(c.out), std::string::npos) << out;
    } else {
      EXPECT_EQ(out, "");
    }
  }
}

TEST(SimCommandLine, AFailedWriteIsOneLineNamingTheFileAndExitCode2) {
  const std::pair<const char*, const char*> cases[] = {
      {"--max-rounds 1 --trace /dev/full", "/dev/full"},
      {"--max-rounds 1 --png /dev/full", "/dev/full"},
      // Enough trace to fill the buffer many times before the end.
      {"--games 50 --max-rounds 5 --trace /dev/full", "/dev/full"},
      {"--max-rounds 1 --trace - > /dev/full", "standard output"},
      {"--max-rounds 1 > /dev/full", "standard output"},
      {"--signature > /dev/full", "standard output"},
      {"--help > /dev/full", "standard output"},
  };
  for (const auto& [args, name] : cases) {
    SCOPED_TRACE(args);
    std::string out, err;
    EXPECT_EQ(RunBinary(args, out, err), 2);
    // With the trace on stdout, the summary line is on stderr too.
    std::vector<std::string> messages;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("games=", 0) != 0) messages.push_back(line);
    }
    EXPECT_EQ(messages, std::vector<std::string>({std::string("zemmat-sim: cannot write ") + name +
                                                  ": No space left on device"}))
        << err;
  }
}

TEST(SimCommandLine, AFullDiskStopsTheGamesEarly) {
  std::string out, err;
  EXPECT_EQ(RunBinary("--games 50 --max-rounds 5 --trace /dev/full", out, err), 2);
  EXPECT_EQ(out.rfind("games=", 0), 0u) << out;
  EXPECT_EQ(out.find("games=50 "), std::string::npos) << out;
}

TEST(SimCommandLine, TwoOutputsOnOneFileAreRefusedBeforePlay) {
  const std::string dir = FreshFolder("sim_same_file");
  std::filesystem::create_directories(dir + "/sub");
  std::ofstream(dir + "/same") << "kept\n";
  std::filesystem::create_symlink(dir + "/same", dir + "/link");
  const std::string cases[] = {
      "--trace D/same --png D/same",      "--trace D/sub/../same --png D/./same",
      "--trace D/link --png D/same",
      "--trace D/new --png D/sub/../new",  // neither exists yet
      "--trace D/same >> D/same",          // the summary would land in the trace
      "--trace - --png D/same >> D/same",
  };
  for (std::string args : cases) {
    for (std::size_t at; (at = args.find("D/")) != std::string::npos;) {
      args.replace(at, 1, dir);
    }
    SCOPED_TRACE(args);
    std::string out, err;
    EXPECT_EQ(RunBinary("--max-rounds 1 " + args, out, err), 2);
    EXPECT_NE(err.find("the same file"), std::string::npos) << err;
    EXPECT_EQ(Contents(dir + "/same"), "kept\n");
    EXPECT_FALSE(std::filesystem::exists(dir + "/new"));
  }
}

TEST(SimCommandLine, TraceOnStdoutIsJsonLinesOnly) {
  std::string out, err;
  ASSERT_EQ(RunBinary("--seed 2 --games 2 --max-rounds 2 --human monkey --trace -", out, err), 0)
      << err;
  EXPECT_EQ(out.rfind("{\"event\":\"game\",\"game\":1,\"seed\":2}\n", 0), 0u);
  EXPECT_NE(out.find("{\"event\":\"game\",\"game\":2,\"seed\":3}\n"), std::string::npos);
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    ASSERT_TRUE(line.rfind("{\"event\":\"", 0) == 0 && line.back() == '}') << line;
  }
  EXPECT_EQ(err.rfind("games=2 finished=0 human_wins=0 computer_wins=0 rounds_mean=2.00 "
                      "games_per_s=",
                      0),
            0u)
      << err;
}

// The games of a trace, each as its lines with the game's number taken out.
std::vector<std::string> GamesOf(const std::string& trace, std::vector<std::string>& seeds) {
  std::vector<std::string> games;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("{\"event\":\"game\"", 0) == 0) {
      const std::size_t at = line.find("\"seed\":") + 7;
      seeds.push_back(line.substr(at, line.find('}', at) - at));
      games.emplace_back();
    }
    const std::size_t at = line.find(",\"game\":");
    line.erase(at, line.find(',', at + 1) - at);
    games.back() += line + "\n";
  }
  return games;
}

TEST(SimCommandLine, EverySeedWrittenInATraceReplaysItsGame) {
  // The last seeds of the range, and the run carries on from 0.
  std::string out, err;
  ASSERT_EQ(RunBinary("--seed 18446744073709551614 --games 3 --max-rounds 2 --trace -", out, err),
            0)
      << err;
  std::vector<std::string> seeds;
  const std::vector<std::string> games = GamesOf(out, seeds);
  ASSERT_EQ(seeds, std::vector<std::string>({"18446744073709551614", "18446744073709551615", "0"}));
  for (std::size_t g = 0; g < games.size(); ++g) {
    SCOPED_TRACE(seeds[g]);
    ASSERT_EQ(RunBinary("--seed " + seeds[g] + " --max-rounds 2 --trace -", out, err), 0) << err;
    std::vector<std::string> replayed_seeds;
    EXPECT_EQ(GamesOf(out, replayed_seeds), std::vector<std::string>({games[g]}));
  }
}

}  // namespace
}  // namespace zm::sim
