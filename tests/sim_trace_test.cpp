// The runner's trace and its stops: exact lines for a scripted opening, moves that agree with
// the boards they lead to, the watcher refusing a broken board and the picture at the stop;
// the players that plan whole turns, and the greedy one's mirror of the original computer.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ai/computer_dice.h"
#include "ai/engine.h"
#include "greedy.h"
#include "host/headless/headless_backend.h"
#include "platform/backend.h"
#include "platform/system.h"
#include "rules/game_state.h"
#include "rules/rules.h"
#include "sim.h"
#include "trace.h"

namespace zm::sim {
namespace {

std::string TraceOf(const Options& options, Summary* summary = nullptr) {
  std::ostringstream out;
  const Summary s = Run(options, &out);
  if (summary) *summary = s;
  EXPECT_EQ(s.failure, "");
  return out.str();
}

Options Parsed(const std::vector<std::string>& args) {
  std::string error;
  const auto o = ParseOptions(args, error);
  EXPECT_TRUE(o) << error;
  return o.value_or(Options{});
}

TEST(SimTrace, ScriptedOpeningGivesExactlyTheseLines) {
  // Title: the first Space ends the ellipses, the second the scattered words. The computer's
  // 3-1 with a full head becomes a double of 1; round 1 reopens its head once. The human
  // swaps 2-5 with Tab, plays the 5 from the head, ends with F9; round 2's 1-2 stays as it is
  // (first value smaller); Esc at the human's first key of round 2 stops the run.
  Summary summary;
  const std::string trace = TraceOf(Parsed({"--seed", "9", "--dice", "31 25 12 36", "--keys",
                                            "space space tab space f9 esc", "--human", "script"}),
                                    &summary);
  const std::string board1 =
      R"("owner":[[1,0,0,0,0,0,0,0,0,0,0,0],[2,2,0,2,0,0,0,0,0,0,0,0]],)"
      R"("count":[[15,0,0,0,0,0,0,0,0,0,0,0],[13,1,0,1,0,0,0,0,0,0,0,0]],)"
      R"("remaining":[15,15],"can_bear_off":[false,false],"home_reached":[false,false]})";
  const std::string board2 =
      R"("owner":[[1,0,0,0,0,1,0,0,0,0,0,0],[2,2,0,2,0,0,0,0,0,0,0,0]],)"
      R"("count":[[14,0,0,0,0,1,0,0,0,0,0,0],[13,1,0,1,0,0,0,0,0,0,0,0]],)"
      R"("remaining":[15,15],"can_bear_off":[false,false],"home_reached":[false,false]})";
  const std::string board3 =
      R"("owner":[[1,0,0,0,0,1,0,0,0,0,0,0],[2,2,0,2,0,0,0,0,0,0,0,0]],)"
      R"("count":[[14,0,0,0,0,1,0,0,0,0,0,0],[12,1,0,2,0,0,0,0,0,0,0,0]],)"
      R"("remaining":[15,15],"can_bear_off":[false,false],"home_reached":[false,false]})";
  const std::string r1 = R"("game":1,"round":1,)";
  const std::string r2 = R"("game":1,"round":2,)";
  const std::string expected =
      R"({"event":"game","game":1,"seed":9})"
      "\n"
      R"({"event":"roll",)" +
      r1 + R"("player":2,"raw":[3,1],"dice":[1,1,1,1]})" + "\n" + R"({"event":"move",)" + r1 +
      R"("player":2,"index":1,"die":1,"from":[2,1],"to":[2,2]})" + "\n" + R"({"event":"move",)" +
      r1 + R"("player":2,"index":2,"die":1,"from":[2,1],"to":[2,2]})" + "\n" +
      R"({"event":"move",)" + r1 + R"("player":2,"index":3,"die":1,"from":[2,2],"to":[2,3]})" +
      "\n" + R"({"event":"move",)" + r1 +
      R"("player":2,"index":4,"die":1,"from":[2,3],"to":[2,4]})" + "\n" +
      R"({"event":"turn_end",)" + r1 + R"("player":2,"reason":"moves"})" + "\n" +
      R"({"event":"board",)" + r1 + R"("player":2,)" + board1 + "\n" + R"({"event":"roll",)" + r1 +
      R"("player":1,"raw":[2,5],"dice":[2,5]})" + "\n" + R"({"event":"swap",)" + r1 +
      R"("player":1,"by":"tab","dice":[5,2]})" + "\n" + R"({"event":"move",)" + r1 +
      R"("player":1,"index":1,"die":5,"from":[1,1],"to":[1,6]})" + "\n" +
      R"({"event":"turn_end",)" + r1 + R"("player":1,"reason":"f9"})" + "\n" +
      R"({"event":"board",)" + r1 + R"("player":1,)" + board2 + "\n" + R"({"event":"roll",)" + r2 +
      R"("player":2,"raw":[1,2],"dice":[1,2]})" + "\n" + R"({"event":"move",)" + r2 +
      R"("player":2,"index":1,"die":1,"from":[2,1],"to":[2,2]})" + "\n" + R"({"event":"move",)" +
      r2 + R"("player":2,"index":2,"die":2,"from":[2,2],"to":[2,4]})" + "\n" +
      R"({"event":"turn_end",)" + r2 + R"("player":2,"reason":"moves"})" + "\n" +
      R"({"event":"board",)" + r2 + R"("player":2,)" + board3 + "\n" + R"({"event":"roll",)" + r2 +
      R"("player":1,"raw":[3,6],"dice":[3,6]})" + "\n";
  EXPECT_EQ(trace, expected);
  EXPECT_EQ(summary.games, 1);
  EXPECT_EQ(summary.finished, 0);  // Esc
  EXPECT_EQ(summary.total_rounds, 2);
}

// The raw text of a key's value: a number, a quoted string or a bracketed list.
std::string Field(const std::string& line, const std::string& key) {
  const std::string tag = "\"" + key + "\":";
  const std::size_t at = line.find(tag);
  if (at == std::string::npos) return {};
  std::size_t end = at + tag.size();
  const std::size_t begin = end;
  if (line[begin] == '[') {
    for (int depth = 0; end < line.size(); ++end) {
      depth += line[end] == '[' ? 1 : line[end] == ']' ? -1 : 0;
      if (depth == 0) break;
    }
    return line.substr(begin, end - begin + 1);
  }
  if (line[begin] == '"') return line.substr(begin + 1, line.find('"', begin + 1) - begin - 1);
  return line.substr(begin, line.find_first_of(",}", begin) - begin);
}

std::vector<int> Numbers(const std::string& text) {
  std::vector<int> out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      std::size_t used = 0;
      out.push_back(std::stoi(text.substr(i), &used));
      i += used - 1;
    }
  }
  return out;
}

// Replays the moves of a trace on a board of its own and holds every board, roll, swap and end
// line against it.
void CheckTraceAgreesWithItsMoves(const std::string& trace) {
  std::array<std::array<int, 13>, 3> owner{}, count{};
  std::array<int, 3> remaining{};
  std::vector<int> dice;
  int player = 0, round = 0, ends = 0;
  std::istringstream in(trace);
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    SCOPED_TRACE("line " + std::to_string(++n) + ": " + line);
    const std::string event = Field(line, "event");
    if (event == "game") {
      owner = {};
      count = {};
      owner[1][1] = 1, count[1][1] = 15, owner[2][1] = 2, count[2][1] = 15;
      remaining = {0, 15, 15};
      round = 0;
      continue;
    }
    ASSERT_EQ(ends, 0) << "a line after the end";
    if (event == "roll") {
      player = std::stoi(Field(line, "player"));
      const std::vector<int> raw = Numbers(Field(line, "raw"));
      dice = Numbers(Field(line, "dice"));
      if (player == kComputer) {
        ASSERT_EQ(std::stoi(Field(line, "round")), (round + 1) % 256);
        round = (round + 1) % 256;
      }
      std::vector<int> expected = raw;
      if (player == kComputer && count[2][1] >= 10) expected[0] = std::min(raw[0], raw[1]);
      if (expected[0] == expected[1])
        expected = {expected[0], expected[0], expected[0], expected[0]};
      ASSERT_EQ(dice, expected);
    } else if (event == "swap") {
      std::swap(dice[0], dice[1]);
      ASSERT_EQ(Numbers(Field(line, "dice")), std::vector<int>(dice.begin(), dice.begin() + 2));
    } else if (event == "move") {
      ASSERT_EQ(std::stoi(Field(line, "player")), player);
      const int index = std::stoi(Field(line, "index"));
      ASSERT_EQ(std::stoi(Field(line, "die")), dice.at(index - 1));
      const std::vector<int> from = Numbers(Field(line, "from"));
      ASSERT_EQ(owner[from[0]][from[1]], player);
      if (--count[from[0]][from[1]] == 0) owner[from[0]][from[1]] = 0;
      if (Field(line, "to") == "off") {
        --remaining[player];
      } else {
        const std::vector<int> to = Numbers(Field(line, "to"));
        ASSERT_NE(owner[to[0]][to[1]], 3 - player);
        owner[to[0]][to[1]] = player;
        ++count[to[0]][to[1]];
      }
    } else if (event == "board") {
      std::vector<int> want_owner, want_count;
      for (int r = 1; r <= 2; ++r) {
        for (int c = 1; c <= 12; ++c) {
          want_owner.push_back(owner[r][c]);
          want_count.push_back(count[r][c]);
        }
      }
      ASSERT_EQ(Numbers(Field(line, "owner")), want_owner);
      ASSERT_EQ(Numbers(Field(line, "count")), want_count);
      ASSERT_EQ(Numbers(Field(line, "remaining")), std::vector<int>({remaining[1], remaining[2]}));
    } else if (event == "end") {
      ++ends;
      const int winner = std::stoi(Field(line, "winner"));
      ASSERT_EQ(remaining[winner], 0);
      ASSERT_EQ(Numbers(Field(line, "remaining")), std::vector<int>({remaining[1], remaining[2]}));
      const std::string verdict = Field(line, "verdict");
      ASSERT_EQ(verdict.substr(0, 1), " ");
    } else if (event != "turn_end") {
      FAIL() << "unknown event";
    }
  }
}

TEST(SimTrace, MovesAgreeWithTheBoardsRollsAndEnd) {
  for (const char* human : {"auto", "monkey"}) {
    SCOPED_TRACE(human);
    Summary summary;
    const std::string trace =
        TraceOf(Parsed({"--seed", "11", "--games", "3", "--human", human}), &summary);
    EXPECT_EQ(summary.finished, 3);
    // One game at a time, so an end line may close each.
    std::size_t start = 0;
    while (start < trace.size()) {
      const std::size_t next = trace.find("{\"event\":\"game\"", start + 1);
      CheckTraceAgreesWithItsMoves(trace.substr(start, next - start));
      if (next == std::string::npos) break;
      start = next;
    }
  }
}

TEST(SimTrace, VerdictIsTheDrawnTextInUtf8) {
  const std::string trace = TraceOf(Parsed({"--seed", "11", "--human", "auto"}));
  const std::size_t at = trace.find("{\"event\":\"end\"");
  ASSERT_NE(at, std::string::npos);
  const std::string verdict = Field(trace.substr(at), "verdict");
  const char* const verdicts[] = {
      " ... ФАНТАСТИКА !!!",     " Вы просто ГИГАНТ МЫСЛИ !", " Поздравпяю !",
      " Я надеюсь отыграться !", " Не все коту масленница !", " Чаще бегайте трусцой !",
      " Надо меньше пить !"};
  EXPECT_NE(std::find(std::begin(verdicts), std::end(verdicts), verdict), std::end(verdicts))
      << verdict;
}

// The language changes the words and nothing else: the same seeds play the same games, move for
// move, and only the verdicts differ, the English ones in ASCII alone.
TEST(SimTrace, EnglishPlaysTheSameGamesWithEnglishVerdicts) {
  for (const char* human : {"auto", "monkey"}) {
    SCOPED_TRACE(human);
    const std::vector<std::string> common = {"--seed", "21", "--games", "12", "--human", human};
    std::vector<std::string> english = common;
    english.insert(english.end(), {"--lang", "en"});
    std::istringstream ru(TraceOf(Parsed(common)));
    std::istringstream en(TraceOf(Parsed(english)));
    int ends = 0;
    for (std::string a, b; std::getline(ru, a);) {
      ASSERT_TRUE(std::getline(en, b)) << "the English trace ends before " << a;
      if (a.rfind("{\"event\":\"end\"", 0) != 0) {
        ASSERT_EQ(a, b);
        continue;
      }
      ++ends;
      const std::string verdict = Field(b, "verdict");
      EXPECT_NE(verdict, Field(a, "verdict"));
      EXPECT_TRUE(std::all_of(verdict.begin(), verdict.end(), [](char c) {
        return c >= ' ' && c <= '~';
      })) << verdict;
      ASSERT_EQ(a.substr(0, a.find("\"verdict\"")), b.substr(0, b.find("\"verdict\"")));
    }
    EXPECT_GT(ends, 6);
  }
}

TEST(SimTrace, RoundLimitStopsAfterTheHumansBoardOfTheLastRound) {
  Summary summary;
  const std::string trace = TraceOf(
      Parsed({"--seed", "4", "--games", "2", "--max-rounds", "3", "--human", "monkey"}), &summary);
  EXPECT_EQ(summary.games, 2);
  EXPECT_EQ(summary.finished, 0);
  EXPECT_EQ(summary.round_limited, 2);
  EXPECT_EQ(summary.total_rounds, 6);
  const std::string game2 = trace.substr(trace.find("{\"event\":\"game\",\"game\":2"));
  const std::string last = game2.substr(game2.rfind('\n', game2.size() - 2) + 1);
  EXPECT_EQ(last.rfind(R"({"event":"board","game":2,"round":3,"player":1,)", 0), 0u) << last;
}

// A new game's board, as the watcher sees it in the human's turn.
void NewBoard(GameState& Game) {
  Game = GameState{};
  Game.PointOwner[1][1] = 1, Game.PointCount[1][1] = 15;
  Game.PointOwner[2][1] = 2, Game.PointCount[2][1] = 15;
  Game.Remaining = {0, 15, 15};
  Game.CurrentPlayer = 1, Game.Opponent = 2;
}

TEST(SimWatcher, RefusesABrokenBoardOrAFlagCleared) {
  using Break = void (*)(GameState&);
  const std::pair<const char*, Break> cases[] = {
      {"owner without checkers", [](GameState& g) { g.PointOwner[1][5] = 1; }},
      {"no such owner", [](GameState& g) { g.PointOwner[1][1] = 3; }},
      {"checkers without owner",
       [](GameState& g) { g.PointCount[1][5] = 1, g.PointCount[1][1] = 14; }},
      {"counts and Remaining apart", [](GameState& g) { g.Remaining[2] = 14; }},
      {"CanBearOff cleared", [](GameState& g) { g.CanBearOff[1] = false; }},
      {"HomeReached cleared", [](GameState& g) { g.HomeReached[2] = false; }},
      {"mover and other side alike", [](GameState& g) { g.Opponent = 1; }},
  };
  for (const auto& [name, spoil] : cases) {
    SCOPED_TRACE(name);
    GameState Game;
    NewBoard(Game);
    Game.CanBearOff[1] = true;  // the watcher checks that flags stay, not when they are set
    Game.HomeReached[2] = true;
    GameWatcher watcher(Game, 1, nullptr, {}, 1000);
    EXPECT_NO_THROW(watcher.OnMove(Game));
    spoil(Game);
    EXPECT_THROW(watcher.OnMove(Game), InvariantBroken);
  }
}

TEST(SimWatcher, ScriptedRollsComeFirstThenTheGeneratorsValues) {
  GameState Game;
  NewBoard(Game);
  GameWatcher watcher(Game, 1, nullptr, {{5, 2}, {6, 6}}, 1000);
  const std::pair<uint8_t, uint8_t> want[] = {{5, 2}, {6, 6}, {3, 4}};
  for (const auto& [a, b] : want) {
    uint8_t d1 = 3, d2 = 4;  // what the generator drew
    watcher.OnRawRoll(Game, d1, d2);
    EXPECT_EQ(std::pair(d1, d2), std::pair(a, b));
  }
}

TEST(SimTrace, PngHoldsTheScreenWhereTheScriptEnded) {
  const std::string path = std::string(ZEMMAT_BINARY_DIR) + "/sim_trace_stop.png";
  std::remove(path.c_str());
  Options o = Parsed({"--seed", "3", "--keys", "space space", "--png", path});
  const Summary summary = sim::Run(o, nullptr);
  EXPECT_EQ(summary.games, 1);
  std::ifstream png(path, std::ios::binary);
  ASSERT_TRUE(png) << "no picture written";
  std::array<unsigned char, 24> head{};
  png.read(reinterpret_cast<char*>(head.data()), head.size());
  EXPECT_EQ(head[1], 'P');
  EXPECT_EQ((head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19]), 640);
  EXPECT_EQ((head[20] << 24 | head[21] << 16 | head[22] << 8 | head[23]), 350);
  // The script ran out at the human's first key: the computer's turn number box is drawn.
  EXPECT_EQ(TheScreen().At(520, 162), 4);
}

// The players that plan whole turns against each level: whole games, every Space accepted, the
// moves in agreement with the boards, and each game replayed alone from its seed alone.
TEST(SimPlayers, PlannedPlayersFinishLegalGamesThatTheirSeedReplays) {
  const std::pair<const char*, const char*> cases[] = {
      {"random", "original"}, {"random", "strong"}, {"greedy", "original"}, {"greedy", "beginner"}};
  for (const auto& [human, computer] : cases) {
    SCOPED_TRACE(std::string(human) + " against " + computer);
    Summary summary;
    const std::string trace =
        TraceOf(Parsed({"--seed", "31", "--games", "3", "--human", human, "--computer", computer}),
                &summary);
    EXPECT_EQ(summary.finished, 3);
    EXPECT_EQ(summary.refused_spaces, 0);
    const std::size_t third = trace.find("{\"event\":\"game\",\"game\":3");
    ASSERT_NE(third, std::string::npos);
    CheckTraceAgreesWithItsMoves(trace.substr(0, trace.find("{\"event\":\"game\",\"game\":2")));
    std::string alone = TraceOf(Parsed({"--seed", "33", "--human", human, "--computer", computer}));
    for (std::size_t at; (at = alone.find("\"game\":1,")) != std::string::npos;) {
      alone.replace(at, 9, "\"game\":3,");
    }
    EXPECT_EQ(trace.substr(third), alone);
  }
}

// Each level reaches the computer's side: one seed and one human player, three other games;
// engine is the strong level's other name.
TEST(SimPlayers, EachComputerLevelPlaysItsOwnGame) {
  std::map<std::string, std::string> traces;
  for (const char* computer : {"beginner", "original", "strong", "engine"}) {
    traces[computer] =
        TraceOf(Parsed({"--seed", "12", "--human", "greedy", "--computer", computer}));
  }
  EXPECT_NE(traces["beginner"], traces["original"]);
  EXPECT_NE(traces["beginner"], traces["strong"]);
  EXPECT_NE(traces["original"], traces["strong"]);
  EXPECT_EQ(traces["engine"], traces["strong"]);
}

// The computer's turn played silently, as its real turn plays it.
struct SilentTurn {
  bool alive = true;
  void Swapped() {}
  void LargerDieBearOff() {}
  void Choose(GameState&) {}
  bool Play(GameState& g) { return alive = ExecuteMove(g); }
  void TurnEnd(zm::TurnEnd) {}
};

bool SameRecord(const GameState& a, const GameState& b) {
  return a.PointOwner == b.PointOwner && a.PointCount == b.PointCount &&
         a.Remaining == b.Remaining && a.CanBearOff == b.CanBearOff &&
         a.HomeReached == b.HomeReached && a.ColumnWeight == b.ColumnWeight && a.Dice == b.Dice &&
         a.RolledDie1 == b.RolledDie1 && a.RolledDie2 == b.RolledDie2 && a.IsDouble == b.IsDouble &&
         a.MovesThisTurn == b.MovesThisTurn && a.TurnNumber == b.TurnNumber &&
         a.CurrentPlayer == b.CurrentPlayer && a.Opponent == b.Opponent &&
         a.MoveIndex == b.MoveIndex && a.DieValue == b.DieValue && a.FromRow == b.FromRow &&
         a.FromCol == b.FromCol && a.ToRow == b.ToRow && a.ToCol == b.ToCol &&
         a.HeadMoveAllowed == b.HeadMoveAllowed && a.MoveIsLegal == b.MoveIsLegal &&
         a.BearingOff == b.BearingOff && a.LegalMoveCount == b.LegalMoveCount &&
         a.BestScore == b.BestScore && a.BestFromRow == b.BestFromRow &&
         a.BestFromCol == b.BestFromCol && a.BestToRow == b.BestToRow && a.BestToCol == b.BestToCol;
}

TEST(SimGreedy, TheMirrorSwapsSidesAndTwiceIsTheIdentity) {
  GameState g;
  NewGame(g);
  g.CurrentPlayer = kHuman, g.Opponent = kComputer;
  g.PointCount[1][1] = 13, g.PointOwner[1][5] = kHuman, g.PointCount[1][5] = 2;
  g.PointOwner[2][9] = kComputer, g.PointCount[2][9] = 1, g.PointCount[2][1] = 13;
  g.Remaining = {0, 15, 14};
  g.CanBearOff = {false, true, false}, g.HomeReached = {false, false, true};
  g.FromRow = 1, g.FromCol = 5, g.ToRow = 2, g.ToCol = 3, g.BestFromRow = 2, g.BestToRow = 0;
  const GameState m = Mirrored(g);
  EXPECT_EQ(m.PointOwner[2][5], kComputer);
  EXPECT_EQ(m.PointCount[2][5], 2);
  EXPECT_EQ(m.PointOwner[1][9], kHuman);
  EXPECT_EQ(m.PointOwner[1][1], kHuman);
  EXPECT_EQ(m.PointCount[1][1], 13);
  EXPECT_EQ(m.Remaining, (PerPlayer<uint8_t>{0, 14, 15}));
  EXPECT_EQ(m.CanBearOff, (PerPlayer<bool>{false, false, true}));
  EXPECT_EQ(m.HomeReached, (PerPlayer<bool>{false, true, false}));
  EXPECT_EQ(std::pair(m.CurrentPlayer, m.Opponent), std::pair(kComputer, kHuman));
  EXPECT_EQ(std::pair(m.FromRow, m.ToRow), std::pair(uint8_t{2}, uint8_t{1}));
  EXPECT_EQ(std::pair(m.BestFromRow, m.BestToRow), std::pair(uint8_t{1}, uint8_t{0}));
  EXPECT_TRUE(SameRecord(Mirrored(m), g));
  GameState start;
  NewGame(start);
  EXPECT_TRUE(SameRecord(Mirrored(Mirrored(start)), start));
}

// The greedy player's plan for a turn of the computer's seen from the human's side plays the
// original computer's own turn, mirrored, move for move, on positions of whole games: the
// opening's crowded head, the dice exchanged when the first has no move, bearing off with a
// larger die, the late round weights. Twice mirrored, each position is itself again.
TEST(SimGreedy, PlaysTheOriginalComputersTurnOnTheMirroredBoard) {
  std::mt19937 rolls(2024);
  auto die = [&rolls] { return static_cast<uint8_t>(rolls() % 6 + 1); };
  int turns = 0, swaps = 0, larger_bear_offs = 0;
  for (int game = 0; game < 12; ++game) {
    GameState g;
    NewGame(g);
    for (bool on = true; on;) {
      GameState computer = g;
      ++computer.TurnNumber;
      StartComputerTurn(computer, die(), die());
      GameState human = Mirrored(computer);
      ASSERT_TRUE(SameRecord(Mirrored(human), computer));
      int fallbacks = 0;
      const TurnPlan plan = GreedyHumanPlan(human, &fallbacks);
      SilentTurn turn;
      PlayComputerDice(computer, true, turn);
      const bool human_on = PlayHumanPlan(human, human.Dice[1], human.Dice[2], plan);
      const GameState back = Mirrored(human);
      ASSERT_EQ(fallbacks, 0) << "turn " << turns;
      ASSERT_EQ(human_on, turn.alive) << "turn " << turns;
      ASSERT_EQ(back.PointOwner, computer.PointOwner) << "turn " << turns;
      ASSERT_EQ(back.PointCount, computer.PointCount) << "turn " << turns;
      ASSERT_EQ(back.Remaining, computer.Remaining);
      ASSERT_EQ(back.CanBearOff, computer.CanBearOff);
      ASSERT_EQ(back.HomeReached, computer.HomeReached);
      ++turns;
      swaps += plan.swap;
      // A larger die bore off: a checker left from a column the die overshoots.
      for (uint8_t k = 0; k < plan.count; ++k) {
        larger_bear_offs += plan.moves[k].row == 2 && plan.moves[k].col + human.Dice[k + 1] > 13;
      }
      g = computer;
      if (!(on = turn.alive)) break;
      // The human's side plays a random play, for positions the greedy player would not reach.
      const uint8_t a = die(), b = die();
      GameState start = g;
      StartHumanTurn(start, a, b);
      const std::vector<TurnPlan> plays = AllHumanPlays(start);
      on = PlayHumanPlan(g, a, b, plays[rolls() % plays.size()]);
    }
  }
  EXPECT_GT(turns, 400);
  EXPECT_GT(swaps, 0);
  EXPECT_GT(larger_bear_offs, 0);
}

}  // namespace
}  // namespace zm::sim
