/*
 * Replays each human turn of a recorded game twice from the same rolled position, once with the
 * moves in the trace and once with the engine's plan, and turns the gap in winning chance into a
 * loss in percentage points. ReviewGame builds the figures, with PlayAndTell advancing a position
 * before the engine values it. ReviewText and ReviewJson only format finished reviews, and
 * ReviewTraceJson runs the whole path from trace text to JSON.
 */
#include "ai/review.h"

#include <algorithm>
#include <cstdio>

#include "ai/engine.h"
#include "rules/rules.h"

namespace zm {

namespace {

// Knots must ascend in `shown` and end at 1: the search in CalibratedChance has no bound of its
// own and relies on the last knot to stop it.
struct Knot {
  double shown;
  double won;
};
// zemmat-calibrate --fit --games 4000 --seed 1: the engine's chance against the share of those
// positions the human won, by twentieths.
constexpr Knot kCalibration[] = {
    {0, 0},           {0.0100, 0.0066}, {0.0738, 0.0540}, {0.1255, 0.0905}, {0.1750, 0.1675},
    {0.2251, 0.1877}, {0.2760, 0.1952}, {0.3259, 0.2347}, {0.3754, 0.2658}, {0.4259, 0.3274},
    {0.4762, 0.3949}, {0.5265, 0.4092}, {0.5765, 0.4739}, {0.6269, 0.5507}, {0.6771, 0.6128},
    {0.7285, 0.7079}, {0.7744, 0.7846}, {0.8237, 0.8398}, {0.8747, 0.8931}, {0.9264, 0.9426},
    {0.9876, 0.9921}, {1, 1},
};

}  // namespace

// Interpolates linearly between the two knots around `raw`. For 0.5 these are 0.4762 and 0.5265,
// so the result is 0.3949 + 0.0143 * 0.0238 / 0.0503, about 0.402.
double CalibratedChance(double raw) {
  if (raw <= 0) return 0;
  if (raw >= 1) return 1;
  std::size_t k = 1;
  while (kCalibration[k].shown < raw) ++k;
  const Knot& a = kCalibration[k - 1];
  const Knot& b = kCalibration[k];
  // Two knots with the same `shown` would otherwise divide by zero.
  if (b.shown <= a.shown) return b.won;
  return a.won + (b.won - a.won) * (raw - a.shown) / (b.shown - a.shown);
}

// The human runs along row 1 and then row 2, so row 2 column 1 is 12 + 1 = 13. The column past the
// board is tested first, as it means 25 whatever the row.
int RoutePoint(uint8_t row, uint8_t col) {
  if (col > kColumns) return 25;
  return row == kHuman ? col : kColumns + col;
}

namespace {

// Below this a loss is the evaluation's noise, not a mistake worth showing.
constexpr double kShownLoss = 0.05;

// Plays `plan` from the start of the turn in `g` as the key loop judges each move, and tells
// the moves as the review names them. False when a move bore off the human's last checker.
bool PlayAndTell(GameState& g, const TurnPlan& plan, std::vector<ReviewedMove>& moves) {
  if (plan.swap) ExchangeDice(g);
  for (uint8_t k = 0; k < plan.count && k < g.MovesThisTurn; ++k) {
    // MoveIndex and Dice count from 1, the plan's moves from 0.
    g.MoveIndex = static_cast<uint8_t>(k + 1);
    g.DieValue = g.Dice[g.MoveIndex];
    g.FromRow = plan.moves[k].row;
    g.FromCol = plan.moves[k].col;
    g.BearingOff = false;
    CheckMove(g);
    if (!g.MoveIsLegal || g.BearingOff) AllowLargerDieBearOff(g);
    // An illegal move ends the replay but not the game: the moves told so far stay in the list and
    // the result is still true.
    if (!g.MoveIsLegal) break;
    // Told before ExecuteMove, so that the bear-off that wins the game is in the list too.
    moves.push_back({RoutePoint(g.FromRow, g.FromCol),
                     g.BearingOff ? 25 : RoutePoint(g.ToRow, g.ToCol), g.DieValue});
    if (!ExecuteMove(g)) return false;
  }
  return true;
}

std::string Fixed(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  // "-0.00" and "0.00" are the same figure.
  return std::string(buf) == "-0.00" ? "0.00" : buf;
}

// Gives "12/17 24/off" for a move from 12 to 17 and a bear-off from 24; a turn without moves still
// fills its column.
std::string MovesText(const std::vector<ReviewedMove>& moves) {
  if (moves.empty()) return "(none)";
  std::string out;
  for (const ReviewedMove& m : moves) {
    if (!out.empty()) out += ' ';
    out += std::to_string(m.from) + "/" + (m.to == 25 ? std::string("off") : std::to_string(m.to));
  }
  return out;
}

std::string MovesJson(const std::vector<ReviewedMove>& moves) {
  std::string out = "[";
  for (const ReviewedMove& m : moves) {
    if (out.size() > 1) out += ',';
    out += "{\"from\":" + std::to_string(m.from) + ",\"to\":" + std::to_string(m.to) +
           ",\"die\":" + std::to_string(m.die) + "}";
  }
  return out + "]";
}

}  // namespace

GameReview ReviewGame(const GameRecord& game, Engine& engine) {
  GameReview review;
  review.game = game.game;
  review.seed = game.seed;
  review.winner = game.winner;
  review.rounds = game.rounds;
  for (const HumanTurnRecord& turn : game.turns) {
    TurnReview r;
    r.round = turn.before.TurnNumber;
    r.die1 = turn.die1;
    r.die2 = turn.die2;
    r.before = CalibratedChance(engine.HumanWinChance(turn.before));

    // Both replays start from copies of this rolled position, so their chances differ only by the
    // moves.
    GameState start = turn.before;
    StartHumanTurn(start, turn.die1, turn.die2);

    TurnPlan played;
    // The trace's moves carry no swap flag, so it is inferred: if Dice[1] is 3 and the first move
    // used a 5, the dice were exchanged. A turn without moves counts as not exchanged.
    played.swap = !turn.moves.empty() && turn.moves[0].die != start.Dice[1];
    for (const TracedMove& m : turn.moves) {
      played.moves[played.count++] = {m.from_row, m.from_col};
    }
    GameState after = start;
    const bool played_on = PlayAndTell(after, played, r.played);
    // PlayAndTell must run first, since it moves `after` to the end of the turn. Once the last
    // checker is off there is no position left to value, and the chance is 1.
    r.after_played = played_on ? engine.HumanChanceAfterTurn(after, CalibratedChance) : 1.0;

    const TurnPlan best = engine.PlanHumanTurn(start);
    GameState best_after = start;
    const bool best_on = PlayAndTell(best_after, best, r.best);
    r.after_best = best_on ? engine.HumanChanceAfterTurn(best_after, CalibratedChance) : 1.0;

    // With 0.62 after the best moves and 0.58 after those played, the loss is 4 points. A play
    // valued above the engine's own counts as 0, not as a gain.
    r.loss = std::max(0.0, 100 * (r.after_best - r.after_played));
    review.turns.push_back(std::move(r));
  }
  for (std::size_t i = 0; i < review.turns.size(); ++i) {
    if (review.turns[i].loss > kShownLoss) review.worst.push_back(i);
  }
  // The indexes went in by turn order, and the stable sort keeps that order among equal losses.
  std::stable_sort(review.worst.begin(), review.worst.end(), [&](std::size_t a, std::size_t b) {
    return review.turns[a].loss > review.turns[b].loss;
  });
  return review;
}

std::string ReviewText(const std::vector<GameReview>& games) {
  std::string out;
  for (const GameReview& g : games) {
    if (!out.empty()) out += '\n';
    out += "Game " + std::to_string(g.game);
    if (g.seed) out += " (seed " + std::to_string(*g.seed) + ")";
    out += g.winner == kHuman ? ": you won" : ": the computer won";
    out += " in round " + std::to_string(g.rounds) + ".\n";
    out +=
        "Your chance to win against the original computer, in per cent: before the roll, after\n"
        "the moves you played and after the engine's best moves; the loss in points. Points\n"
        "1-24 along your route: 1 your head, 13 the computer's head, 19-24 your home.\n\n";
    char line[256];
    std::snprintf(line, sizeof line, "%5s  %-4s  %-24s %-24s %6s %6s %6s %6s\n", "round", "dice",
                  "played", "best", "before", "played", "best", "loss");
    out += line;
    for (const TurnReview& t : g.turns) {
      const std::string dice = std::to_string(t.die1) + "-" + std::to_string(t.die2);
      // The widths pad but do not cut, so a long move list pushes its row out of line; snprintf
      // ends the row at the buffer's size.
      std::snprintf(line, sizeof line, "%5d  %-4s  %-24s %-24s %6s %6s %6s %6s\n", t.round,
                    dice.c_str(), MovesText(t.played).c_str(), MovesText(t.best).c_str(),
                    Fixed(100 * t.before).c_str(), Fixed(100 * t.after_played).c_str(),
                    Fixed(100 * t.after_best).c_str(), Fixed(t.loss).c_str());
      out += line;
    }
    if (g.worst.empty()) {
      out += "\nNo turn lost anything: every play was as good as the engine's.\n";
      continue;
    }
    out += "\nLargest losses:";
    // The text names at most five turns, while the JSON lists every index in `worst`.
    for (std::size_t k = 0; k < g.worst.size() && k < 5; ++k) {
      const TurnReview& t = g.turns[g.worst[k]];
      out += (k ? ", round " : " round ") + std::to_string(t.round) + " (" + Fixed(t.loss) + ")";
    }
    out += "\n";
  }
  return out;
}

std::string ReviewJson(const std::vector<GameReview>& games) {
  std::string out = "{\"version\":1,\"games\":[";
  for (std::size_t i = 0; i < games.size(); ++i) {
    const GameReview& g = games[i];
    if (i) out += ',';
    out += "{\"game\":" + std::to_string(g.game);
    if (g.seed) out += ",\"seed\":" + std::to_string(*g.seed);
    out += ",\"winner\":" + std::to_string(g.winner) + ",\"rounds\":" + std::to_string(g.rounds) +
           ",\"turns\":[";
    for (std::size_t k = 0; k < g.turns.size(); ++k) {
      const TurnReview& t = g.turns[k];
      if (k) out += ',';
      out += "{\"round\":" + std::to_string(t.round) + ",\"dice\":[" + std::to_string(t.die1) +
             "," + std::to_string(t.die2) + "],\"played\":" + MovesJson(t.played) +
             ",\"best\":" + MovesJson(t.best) + ",\"before\":" + Fixed(100 * t.before) +
             ",\"after_played\":" + Fixed(100 * t.after_played) +
             ",\"after_best\":" + Fixed(100 * t.after_best) + ",\"loss\":" + Fixed(t.loss) + "}";
    }
    out += "],\"worst\":[";
    for (std::size_t k = 0; k < g.worst.size(); ++k) {
      out += (k ? "," : "") + std::to_string(g.worst[k]);
    }
    out += "]}";
  }
  return out + "]}\n";
}

// On a failed read the result is empty and `error` holds ReadTrace's line. A trace that reads
// always gives some text, so empty can only mean failure. One engine serves all the games.
std::string ReviewTraceJson(std::string_view trace, std::string& error) {
  const std::optional<std::vector<GameRecord>> games = ReadTrace(trace, error);
  if (!games) return {};
  Engine engine;
  std::vector<GameReview> reviews;
  for (const GameRecord& g : *games) reviews.push_back(ReviewGame(g, engine));
  return ReviewJson(reviews);
}

}  // namespace zm
