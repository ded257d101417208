// The review of a finished game: a planted blunder comes out worst, the best moves are the
// engine's own and legal, a fixed trace gives the same text and JSON as ever (in the runner
// and in the page's call alike), bad traces are refused in one line, the window keeps the
// traces of its last games and no more, and a finished game's screens come back for each turn.
#include "ai/review.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ai/engine.h"
#include "ai/game_trace.h"
#include "draw/table.h"
#include "host/headless/headless_backend.h"
#include "platform/graph.h"
#include "platform/keys.h"
#include "platform/storage.h"
#include "platform/system.h"
#include "review_trace.h"
#include "rules/game_state.h"
#include "rules/random.h"
#include "rules/rules.h"
#include "shell/keep.h"
#include "shell/replay.h"
#include "shell/shell.h"
#include "shell/traces.h"

namespace zm {
namespace {

std::string ReadGolden(const std::string& name) {
  std::ifstream in(std::string(ZEMMAT_SOURCE_DIR) + "/tests/golden/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::pair<uint8_t, uint8_t> RowCol(int point) {
  return point <= kColumns ? std::pair<uint8_t, uint8_t>{kHuman, uint8_t(point)}
                           : std::pair<uint8_t, uint8_t>{kComputer, uint8_t(point - kColumns)};
}

// Plays `plan` on `g` from the start of the human's turn, writing each move to the trace as the
// game does. False when the human bore off its last checker.
bool PlayTraced(GameState& g, const TurnPlan& plan, std::string& trace) {
  if (plan.swap) ExchangeDice(g);
  for (uint8_t k = 0; k < plan.count; ++k) {
    g.MoveIndex = uint8_t(k + 1);
    g.DieValue = g.Dice[g.MoveIndex];
    g.FromRow = plan.moves[k].row;
    g.FromCol = plan.moves[k].col;
    g.BearingOff = false;
    CheckMove(g);
    if (!g.MoveIsLegal || g.BearingOff) AllowLargerDieBearOff(g);
    if (!g.MoveIsLegal) break;
    trace += trace::Move(g, 1);
    if (!ExecuteMove(g)) return false;
  }
  return true;
}

// A race from a late position, the human played by the engine except in round `blunder`,
// where it plays only the first move of the engine's plan and gives the other dice up.
std::string RaceWithBlunder(int blunder) {
  GameState g;
  NewGame(g);
  // Each side's fifteen spread over its last two quarters.
  for (int c = 1; c <= kColumns; ++c) g.PointOwner[1][c] = g.PointCount[1][c] = 0;
  for (int c = 1; c <= kColumns; ++c) g.PointOwner[2][c] = g.PointCount[2][c] = 0;
  for (int c = 7; c <= 11; ++c) {
    g.PointOwner[kComputer][c] = kHuman;
    g.PointCount[kComputer][c] = 3;
    g.PointOwner[kHuman][c] = kComputer;
    g.PointCount[kHuman][c] = 3;
  }
  g.HomeReached = {false, true, true};
  g.CanBearOff = {false, true, true};
  g.TurnNumber = 20;
  Random dice(77);
  Engine engine;
  std::string trace = "{\"event\":\"game\",\"game\":1,\"seed\":77}\n";
  for (;;) {
    if (!PlayOriginalComputer(g, uint8_t(dice.Below(6) + 1), uint8_t(dice.Below(6) + 1))) {
      trace += trace::End(g, 1, std::nullopt);
      return trace;
    }
    trace += trace::Board(g, 1);
    const uint8_t a = uint8_t(dice.Below(6) + 1), b = uint8_t(dice.Below(6) + 1);
    StartHumanTurn(g, a, b);
    trace += trace::Roll(g, 1, a, b);
    TurnPlan plan = engine.PlanHumanTurn(g);
    if (g.TurnNumber == blunder) plan.count = std::min<uint8_t>(plan.count, 1);
    if (!PlayTraced(g, plan, trace)) {
      trace += trace::End(g, 1, std::nullopt);
      return trace;
    }
    trace += trace::TurnEnded(g, 1, TurnEnd::kMoves) + trace::Board(g, 1);
  }
}

TEST(Review, APlantedBlunderIsTheWorstTurnAndTheBestMovesAreTheEnginesOwn) {
  constexpr int kBlunder = 23;
  const std::string trace = RaceWithBlunder(kBlunder);
  std::string error;
  const auto games = ReadTrace(trace, error);
  ASSERT_TRUE(games) << error;
  ASSERT_EQ(games->size(), 1u);
  const GameRecord& game = games->front();
  Engine engine;
  const GameReview review = ReviewGame(game, engine);
  ASSERT_EQ(review.turns.size(), game.turns.size());
  ASSERT_FALSE(review.worst.empty());
  EXPECT_EQ(review.turns[review.worst.front()].round, kBlunder);
  EXPECT_GT(review.turns[review.worst.front()].loss, 1.0);

  Engine fresh;
  for (std::size_t i = 0; i < game.turns.size(); ++i) {
    const TurnReview& r = review.turns[i];
    SCOPED_TRACE("round " + std::to_string(r.round));
    // The engine played every other turn: nothing lost there.
    if (r.round != kBlunder) {
      EXPECT_EQ(r.loss, 0.0);
    }
    EXPECT_GE(r.after_best + 1e-12, r.after_played);
    GameState g = game.turns[i].before;
    StartHumanTurn(g, game.turns[i].die1, game.turns[i].die2);
    const TurnPlan plan = fresh.PlanHumanTurn(g);
    ASSERT_EQ(r.best.size(), plan.count);
    if (plan.swap) ExchangeDice(g);
    for (std::size_t k = 0; k < r.best.size(); ++k) {
      const ReviewedMove& m = r.best[k];
      EXPECT_EQ(RowCol(m.from), std::pair(plan.moves[k].row, plan.moves[k].col));
      g.MoveIndex = uint8_t(k + 1);
      g.DieValue = g.Dice[g.MoveIndex];
      ASSERT_EQ(m.die, g.DieValue);
      std::tie(g.FromRow, g.FromCol) = RowCol(m.from);
      g.BearingOff = false;
      CheckMove(g);
      if (!g.MoveIsLegal || g.BearingOff) AllowLargerDieBearOff(g);
      ASSERT_TRUE(g.MoveIsLegal) << "best move " << m.from << "/" << m.to;
      EXPECT_EQ(m.to, g.BearingOff ? 25 : RoutePoint(g.ToRow, g.ToCol));
      if (!ExecuteMove(g)) break;
    }
  }
}

// A game's last fourteen turns from the runner, with a move taken back in the first. To
// regenerate on purpose: zemmat-sim --review tests/golden/review_trace.jsonl [--json].
TEST(Review, AFixedTraceGivesTheSameTextAndJsonInTheRunnerAndThePage) {
  const std::string trace = ReadGolden("review_trace.jsonl");
  std::string error;
  EXPECT_EQ(sim::Review(trace, false, error), ReadGolden("review.txt")) << error;
  EXPECT_EQ(sim::Review(trace, true, error), ReadGolden("review.json")) << error;
  EXPECT_EQ(ReviewTraceJson(trace, error), ReadGolden("review.json")) << error;
}

TEST(Review, TracesThatAreNotWholeFinishedGamesAreRefusedInOneLine) {
  const std::string good = ReadGolden("review_trace.jsonl");
  const auto lines = [&] {
    std::vector<std::string> out;
    std::istringstream in(good);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }();
  const auto join = [](const std::vector<std::string>& ls) {
    std::string out;
    for (const std::string& l : ls) out += l + "\n";
    return out;
  };
  std::vector<std::string> unfinished(lines.begin(), lines.end() - 1);
  std::vector<std::string> moved = lines;
  moved[5] = R"({"event":"move","game":1,"round":29,"player":1,"index":1,"die":1,)"
             R"("from":[2,9],"to":[2,10]})";  // a point of the computer's
  std::vector<std::string> other_board = lines;
  other_board.erase(other_board.begin() + 6);  // the turn's second move is lost
  std::vector<std::string> late = lines;
  late.push_back(lines[2]);
  const struct {
    const char* name;
    std::string text;
    const char* says;
  } cases[] = {
      {"empty", "", "no game in it"},
      {"not JSON", "hello\n", "not a JSON object"},
      {"JSON but no event", "[1,2]\n", "not a trace event"},
      {"a game cut short", join(unfinished), "did not end"},
      {"a move the rules refuse", join(moved), "a move the rules refuse"},
      {"moves that do not lead to the board", join(other_board), "do not lead to its board"},
      {"an event after the end", join(late), "after the game's end"},
      {"a board out of range", R"({"event":"board","game":1,"round":1,"player":2,"owner":9})",
       "a bad owner"},
      {"deep nesting", std::string(100, '[') + "\n", "not a JSON object"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(ReviewTraceJson(c.text, error), "") << c.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.name;
  }
}

TEST(Review, TheLastTwentyTracesAreKept) {
  MemoryStorage storage;
  std::string error;
  EXPECT_FALSE(LatestTrace(storage, error));
  EXPECT_EQ(error, "");
  for (int i = 1; i <= kKeptTraces + 5; ++i) {
    ASSERT_TRUE(KeepTrace(storage, "trace " + std::to_string(i), error)) << error;
  }
  EXPECT_EQ(storage.texts.size(), std::size_t(kKeptTraces) + 1);  // and the index
  EXPECT_EQ(storage.texts.count("trace-5"), 0u);
  EXPECT_EQ(storage.texts.count("trace-6"), 1u);
  EXPECT_EQ(LatestTrace(storage, error), "trace 25");

  // A trace that cannot be stored leaves the last one as the latest.
  storage.failing["trace-26"] = "disk full";
  EXPECT_FALSE(KeepTrace(storage, "trace 26", error));
  EXPECT_EQ(error, "disk full");
  EXPECT_EQ(LatestTrace(storage, error), "trace 25");
  // An index edited by hand counts from the start again.
  storage.texts["traces"] = "../../etc/passwd\n";
  EXPECT_FALSE(LatestTrace(storage, error));
}

// The window's side: a game played to its end through the program, keys taken back on the
// way, leaves a trace that reviews; a game given up leaves none.
TEST(Review, AFinishedGameInTheWindowLeavesATraceThatReviews) {
  ScopedGraphics graphics;
  HeadlessBackend backend;
  SetBackend(&backend);
  ResetGraphics();
  ResetKeyboard();
  backend.clock_seed = 3;
  const KeyCode f9 = KeyCode(kExtendedKey | scan::kF9);
  // Space twice, a take-back, Space, F9: the human moves a little and the computer wins.
  const KeyCode pattern[] = {' ', ' ', 8, ' ', f9};
  std::size_t n = 0;
  backend.key_source = [&](bool) -> std::optional<KeyCode> {
    if (++n > 20000) throw ScriptEnd{};
    return pattern[n % std::size(pattern)];
  };
  MemoryStorage storage;
  Table table;
  bool ended = false;
  try {
    RunProgram(table, {&storage, false, true});
  } catch (const ProcessExit&) {
    ended = true;
  }
  SetBackend(nullptr);
  ASSERT_TRUE(ended);
  std::string error;
  const std::optional<std::string> trace = LatestTrace(storage, error);
  ASSERT_TRUE(trace) << error;
  EXPECT_NE(trace->find("\"event\":\"undo\""), std::string::npos);
  const auto games = ReadTrace(*trace, error);
  ASSERT_TRUE(games) << error;
  EXPECT_EQ(games->front().winner, kComputer);
  EXPECT_GT(games->front().turns.size(), 10u);
}

// The screen of each of the human's turns, played back from the finished game the page keeps,
// is the one the game showed at that turn's first key wait; a kept game that does not play back
// as it was kept gives no turns.
TEST(Review, AFinishedGamesScreensComeBackAtEachHumanTurn) {
  struct Rolls : GameObserver {
    const std::vector<Screen>* waits = nullptr;
    std::vector<std::size_t> at;  // the wait each human roll came before
    void OnRoll(const GameState& g, uint8_t, uint8_t) override {
      if (g.CurrentPlayer == kHuman) at.push_back(waits->size());
    }
  } rolls;
  std::vector<Screen> waits;
  rolls.waits = &waits;
  MemoryStorage storage;
  {
    ScopedGraphics graphics;
    HeadlessBackend backend;
    SetBackend(&backend);
    ResetGraphics();
    ResetKeyboard();
    backend.clock_seed = 5;
    const KeyCode f9 = KeyCode(kExtendedKey | scan::kF9);
    const KeyCode pattern[] = {' ', ' ', 8, ' ', '\t', f9};
    std::size_t n = 0;
    backend.key_source = [&](bool blocking) -> std::optional<KeyCode> {
      if (blocking) waits.push_back(TheScreen());
      if (++n > 20000) throw ScriptEnd{};
      return pattern[n % std::size(pattern)];
    };
    Table table;
    table.observer = &rolls;
    EXPECT_THROW(RunProgram(table, {&storage, false, true}), ProcessExit);
    SetBackend(nullptr);
  }
  std::string error;
  const std::optional<KeptGame> kept = ParseKeptGame(storage.texts["last"], error);
  ASSERT_TRUE(kept) << error;
  const std::optional<std::vector<std::size_t>> turns = HumanTurnKeys(*kept, error);
  ASSERT_TRUE(turns) << error;
  ASSERT_EQ(turns->size(), rolls.at.size());
  // One for each turn the review of its trace has.
  const auto games = ReadTrace(LatestTrace(storage, error).value_or(""), error);
  ASSERT_TRUE(games) << error;
  EXPECT_EQ(games->front().turns.size(), turns->size());
  for (std::size_t turn = 0; turn < turns->size(); ++turn) {
    const std::optional<Screen> screen = ScreenAfterKeys(*kept, (*turns)[turn], error);
    ASSERT_TRUE(screen) << error;
    ASSERT_EQ(screen->pixels, waits.at(rolls.at[turn]).pixels) << "turn " << turn;
  }
  EXPECT_EQ(TextLanguage(), Language::kRussian) << "the language is left as it was";

  KeptGame edited = *kept;
  edited.keys[edited.keys.size() / 2] = 27;  // Esc: given up half way
  EXPECT_FALSE(HumanTurnKeys(edited, error));
  EXPECT_FALSE(ScreenAfterKeys(*kept, kept->keys.size() + 1, error));
}

}  // namespace
}  // namespace zm
