/*
 * Writes a game as a trace, one JSON object per line for each event, and reads such a trace back
 * into game records. The trace functions turn the state's current registers into text, and
 * TraceRecorder appends that text while passing every event on to the next observer. Reading runs
 * the other way: ReadTrace cuts the text into lines, Parser turns each into a Json tree, and
 * Reader follows the events in order. The computer's boards are taken as starting points, while
 * each human turn is replayed from the last of them. The first failure ends the reading with a
 * Bad, which becomes the caller's error text.
 */
#include "ai/game_trace.h"

#include <cstdio>
#include <map>
#include <memory>

#include "ai/computer_dice.h"
#include "platform/cp866.h"
#include "rules/rules.h"

namespace zm {

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (const char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

namespace trace {

namespace {

std::string Pair(int a, int b) { return "[" + std::to_string(a) + "," + std::to_string(b) + "]"; }

// The rows are read from column 1, as the board is indexed, so Reader::Rows must shift by one when
// it reads the array back. Comparing the pointer with &r1 tells the first row from the second,
// which needs a comma before it.
template <typename Row>
std::string Rows(const Row& r1, const Row& r2) {
  std::string out = "[";
  for (const Row* row : {&r1, &r2}) {
    out += row == &r1 ? "[" : ",[";
    for (int c = 1; c <= kColumns; ++c) {
      if (c > 1) out += ",";
      out += std::to_string((*row)[c]);
    }
    out += "]";
  }
  return out + "]";
}

std::string Bools(bool a, bool b) {
  return std::string("[") + (a ? "true" : "false") + "," + (b ? "true" : "false") + "]";
}

// Opens the object and leaves it open: each caller adds its own fields and must close with a brace
// and a line feed, since the reader takes one object per line.
std::string Head(const GameState& g, const char* event, int game) {
  return std::string("{\"event\":\"") + event + "\",\"game\":" + std::to_string(game) +
         ",\"round\":" + std::to_string(g.TurnNumber);
}

std::string Player(const GameState& g) { return ",\"player\":" + std::to_string(g.CurrentPlayer); }

}  // namespace

// "raw" is the pair as drawn, "dice" the first MovesThisTurn entries of g.Dice, so with four moves
// it lists four values. Reader rebuilds the dice from "raw" alone.
std::string Roll(const GameState& g, int game, uint8_t raw1, uint8_t raw2) {
  std::string dice;
  for (int i = 1; i <= g.MovesThisTurn; ++i) {
    dice += (i > 1 ? "," : "") + std::to_string(g.Dice[i]);
  }
  return Head(g, "roll", game) + Player(g) + ",\"raw\":" + Pair(raw1, raw2) + ",\"dice\":[" + dice +
         "]}\n";
}

std::string Swap(const GameState& g, int game, SwapBy by) {
  const char* name = by == SwapBy::kComputer ? "computer" : by == SwapBy::kTab ? "tab" : "auto";
  return Head(g, "swap", game) + Player(g) + ",\"by\":\"" + name +
         "\",\"dice\":" + Pair(g.Dice[1], g.Dice[2]) + "}\n";
}

// Reads the move from the registers, so it must be called while they still describe that move. A
// bear-off has no target point and is written as "off", which the reader turns into column 13.
std::string Move(const GameState& g, int game) {
  return Head(g, "move", game) + Player(g) + ",\"index\":" + std::to_string(g.MoveIndex) +
         ",\"die\":" + std::to_string(g.DieValue) + ",\"from\":" + Pair(g.FromRow, g.FromCol) +
         ",\"to\":" + (g.BearingOff ? std::string("\"off\"") : Pair(g.ToRow, g.ToCol)) + "}\n";
}

std::string TurnEnded(const GameState& g, int game, TurnEnd reason) {
  const char* name = reason == TurnEnd::kMoves    ? "moves"
                     : reason == TurnEnd::kNoMove ? "no_move"
                                                  : "f9";
  return Head(g, "turn_end", game) + Player(g) + ",\"reason\":\"" + name + "\"}\n";
}

std::string Undo(const GameState& g, int game) {
  return Head(g, "undo", game) + Player(g) + ",\"index\":" + std::to_string(g.MoveIndex) + "}\n";
}

// The reader rebuilds a position from these fields, so their names and their order, side or row 1
// before 2, must match Reader::Board.
std::string Board(const GameState& g, int game) {
  return Head(g, "board", game) + Player(g) +
         ",\"owner\":" + Rows(g.PointOwner[1], g.PointOwner[2]) +
         ",\"count\":" + Rows(g.PointCount[1], g.PointCount[2]) +
         ",\"remaining\":" + Pair(g.Remaining[1], g.Remaining[2]) +
         ",\"can_bear_off\":" + Bools(g.CanBearOff[1], g.CanBearOff[2]) +
         ",\"home_reached\":" + Bools(g.HomeReached[1], g.HomeReached[2]) + "}\n";
}

// The winner is taken from CurrentPlayer, so the turn must not have passed on yet. The verdict is
// converted from CP866 first, because JsonString expects UTF-8.
std::string End(const GameState& g, int game, std::optional<std::string_view> verdict) {
  std::string line = Head(g, "end", game) + ",\"winner\":" + std::to_string(g.CurrentPlayer) +
                     ",\"remaining\":" + Pair(g.Remaining[1], g.Remaining[2]);
  if (verdict) line += ",\"verdict\":" + JsonString(Cp866ToUtf8(*verdict));
  return line + "}\n";
}

}  // namespace trace

// A null `next` becomes the silent observer, so the handlers below can call next_ without a check.
// Earlier text is replaced. Events are appended straight after `first_line`, so a line given here
// must bring its own line feed.
void TraceRecorder::Start(GameObserver* next, std::string first_line) {
  next_ = next ? next : &GameObserver::Silent();
  text_ = std::move(first_line);
}

// Nothing is recorded yet: the dice are passed by reference and the next observer may still change
// them. OnRoll writes the roll once it stands.
void TraceRecorder::OnRawRoll(const GameState& g, uint8_t& die1, uint8_t& die2) {
  next_->OnRawRoll(g, die1, die2);
}
void TraceRecorder::OnRoll(const GameState& g, uint8_t raw1, uint8_t raw2) {
  text_ += trace::Roll(g, 1, raw1, raw2);
  next_->OnRoll(g, raw1, raw2);
}
void TraceRecorder::OnSwap(const GameState& g, SwapBy by) {
  text_ += trace::Swap(g, 1, by);
  next_->OnSwap(g, by);
}
void TraceRecorder::OnMove(const GameState& g) {
  text_ += trace::Move(g, 1);
  next_->OnMove(g);
}
void TraceRecorder::OnTurnEnd(const GameState& g, TurnEnd reason) {
  text_ += trace::TurnEnded(g, 1, reason);
  next_->OnTurnEnd(g, reason);
}
void TraceRecorder::OnUndo(const GameState& g) {
  text_ += trace::Undo(g, 1);
  next_->OnUndo(g);
}
void TraceRecorder::OnBoard(const GameState& g) {
  text_ += trace::Board(g, 1);
  next_->OnBoard(g);
}
// Only passed on, with no "end" line added to text_ here. ReadTrace accepts a game only when it
// has one.
void TraceRecorder::OnGameEnd(const GameState& g, std::string_view verdict) {
  next_->OnGameEnd(g, verdict);
}

// ---------------------------------------------------------------------------------------------
// Reading. A trace comes from outside: every line is parsed as JSON with limits, every value
// checked for its range, and every human turn played again by the rules, which must lead to the
// board the trace shows next.

namespace {

// One type for every kind of value; `kind` says which members count. The transparent std::less<>
// lets Field look up a string_view without building a string.
struct Json {
  enum Kind { kNull, kBool, kNumber, kString, kArray, kObject } kind = kNull;
  bool boolean = false;
  bool integer = false;  // a whole number 0..2^64-1, in `whole`
  uint64_t whole = 0;
  std::string text;
  std::vector<Json> items;
  std::map<std::string, Json, std::less<>> fields;

  // Null both for a missing name and for a value that is no object, whose map is empty, so callers
  // may ask before they check the kind.
  const Json* Field(std::string_view name) const {
    const auto it = fields.find(name);
    return it == fields.end() ? nullptr : &it->second;
  }
};

class Parser {
 public:
  explicit Parser(std::string_view s) : s_(s) {}

  // Anything but spaces after the value makes the line invalid, so two objects on one line are
  // refused.
  bool Parse(Json& out) {
    if (!Value(out, 0)) return false;
    Space();
    return i_ == s_.size();
  }

 private:
  // A line feed cannot occur here, as ReadTrace splits on it; the carriage return is skipped for
  // lines that end in both.
  void Space() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r')) ++i_;
  }
  bool Eat(char c) {
    Space();
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  bool Word(std::string_view w) {
    if (s_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }
  bool String(std::string& out) {
    if (!Eat('"')) return false;
    while (i_ < s_.size()) {
      const char c = s_[i_++];
      if (c == '"') return true;
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (i_ >= s_.size()) return false;
      const char e = s_[i_++];
      if (e == 'u') {
        // Only the escapes of control characters are ever written; others are kept as '?'.
        if (i_ + 4 > s_.size()) return false;
        unsigned v = 0;
        for (int k = 0; k < 4; ++k) {
          // Builds the code four bits at a time; h | 0x20 folds capitals to small letters. For
          // 000A the last step gives 0 * 16 + 10 = 10, a line feed.
          const char h = s_[i_++];
          v <<= 4;
          if (h >= '0' && h <= '9') {
            v |= unsigned(h - '0');
          } else if ((h | 0x20) >= 'a' && (h | 0x20) <= 'f') {
            v |= unsigned((h | 0x20) - 'a' + 10);
          } else {
            return false;
          }
        }
        out += v < 0x80 ? static_cast<char>(v) : '?';
      } else if (e == '"' || e == '\\' || e == '/') {
        out += e;
      } else if (e == 'n' || e == 't' || e == 'r' || e == 'b' || e == 'f') {
        out += ' ';
      } else {
        return false;
      }
    }
    return false;
  }
  // Only plain digits give an exact value. A sign, fraction or exponent is consumed loosely,
  // without checking its form, and merely leaves `integer` false, so Whole refuses it later
  // wherever a number is needed.
  bool Number(Json& out) {
    const std::size_t start = i_;
    if (i_ < s_.size() && s_[i_] == '-') ++i_;
    bool digits_only = start == i_;
    uint64_t v = 0;
    bool overflow = false;
    while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') {
      const uint64_t d = uint64_t(s_[i_] - '0');
      // Tested before multiplying, since unsigned arithmetic would wrap silently. With v =
      // 1844674407370955161 a next digit 5 gives exactly 2^64-1 and passes; for 6 the limit falls
      // to 1844674407370955160 and the overflow is noted.
      if (v > (UINT64_MAX - d) / 10) overflow = true;
      v = v * 10 + d;
      ++i_;
    }
    // No digit at all, or a lone minus. Value sends here whatever it does not recognise, so this
    // is also where stray characters are refused.
    if (i_ == start || (i_ == start + 1 && s_[start] == '-')) return false;
    while (i_ < s_.size() && (s_[i_] == '.' || s_[i_] == 'e' || s_[i_] == 'E' || s_[i_] == '+' ||
                              s_[i_] == '-' || (s_[i_] >= '0' && s_[i_] <= '9'))) {
      digits_only = false;
      ++i_;
    }
    out.kind = Json::kNumber;
    out.integer = digits_only && !overflow;
    out.whole = v;
    return true;
  }
  bool Value(Json& out, int depth) {
    // Bounds the recursion, so deeply nested input cannot exhaust the stack. A board needs only
    // depth 3: object, array, row, number.
    if (depth > 8) return false;
    Space();
    if (i_ >= s_.size()) return false;
    const char c = s_[i_];
    if (c == '{') {
      ++i_;
      out.kind = Json::kObject;
      if (Eat('}')) return true;
      do {
        std::string name;
        if (!String(name) || !Eat(':')) return false;
        Json value;
        if (!Value(value, depth + 1)) return false;
        // A name given twice keeps its last value.
        out.fields[name] = std::move(value);
      } while (Eat(','));
      return Eat('}');
    }
    if (c == '[') {
      ++i_;
      out.kind = Json::kArray;
      if (Eat(']')) return true;
      do {
        out.items.emplace_back();
        if (!Value(out.items.back(), depth + 1)) return false;
      } while (Eat(','));
      return Eat(']');
    }
    if (c == '"') {
      out.kind = Json::kString;
      return String(out.text);
    }
    if (Word("true") || Word("false")) {
      out.kind = Json::kBool;
      out.boolean = c == 't';
      return true;
    }
    // `out` keeps its default kind, kNull, which is why Value must be given a fresh Json.
    if (Word("null")) return true;
    return Number(out);
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

// Thrown while reading: the one line that says what is wrong.
struct Bad {
  std::string why;
};

// The common gate for numbers from the trace: a missing field, another kind, a non-integer or a
// value above `max` is false and leaves `out` alone. Callers cast to narrower types only after it.
bool Whole(const Json* v, uint64_t max, uint64_t& out) {
  if (!v || v->kind != Json::kNumber || !v->integer || v->whole > max) return false;
  out = v->whole;
  return true;
}

// Follows one game at a time through its flags: open_ from its first line, ended_ after "end",
// have_board_ once a position is known, and turn_ while a human turn is under way. The last entry
// of `games` is the one being filled.
class Reader {
 public:
  std::vector<GameRecord> games;

  void Line(const Json& j, int line_no) {
    line_ = line_no;
    const Json* event = j.Field("event");
    if (j.kind != Json::kObject || !event || event->kind != Json::kString)
      Fail("not a trace event");
    const std::string& e = event->text;
    if (e == "game") {
      Close();
      GameRecord game;
      game.game = static_cast<int>(Number(j, "game", 1000000000));
      if (const Json* seed = j.Field("seed")) {
        uint64_t s = 0;
        if (!Whole(seed, UINT64_MAX, s)) Fail("a bad seed");
        game.seed = s;
      }
      Open(std::move(game));
      return;
    }
    if (!open_) {
      // A trace that names no game: one game, numbered as its lines say.
      GameRecord game;
      game.game = static_cast<int>(Number(j, "game", 1000000000));
      Open(std::move(game));
    }
    if (Number(j, "game", 1000000000) != uint64_t(games.back().game)) {
      Fail("an event of another game before its game line");
    }
    if (ended_) Fail("an event after the game's end");
    const auto round = static_cast<uint8_t>(Number(j, "round", 255));
    // Overwritten by every event, so it ends as the round of the game's last line.
    games.back().rounds = round;
    if (e == "board") return Board(j, round);
    if (e == "roll") return Roll(j);
    if (e == "move") return Move(j);
    if (e == "undo") return Undo(j);
    if (e == "end") return End(j);
    // Nothing to keep: Replay infers an exchange from the first move's die, and the next board
    // closes the turn. Their game and round have still been checked above.
    if (e == "swap" || e == "turn_end") return;
    Fail("an unknown event '" + e + "'");
  }

  void Finish() {
    if (games.empty()) Fail("no game in it");
    Close();
  }

  // Never returns, so the checks can use a value right after the test that would have failed.
  [[noreturn]] void Fail(const std::string& why) const {
    throw Bad{"line " + std::to_string(line_) + ": " + why};
  }

 private:
  uint64_t Number(const Json& j, const char* name, uint64_t max) const {
    uint64_t v = 0;
    if (!Whole(j.Field(name), max, v)) Fail(std::string("no valid \"") + name + "\"");
    return v;
  }
  uint8_t Player(const Json& j) const {
    const auto p = static_cast<uint8_t>(Number(j, "player", 2));
    if (p < 1) Fail("a bad player");
    return p;
  }
  // A [row, col] of the board.
  std::pair<uint8_t, uint8_t> Point(const Json* v) const {
    uint64_t r = 0, c = 0;
    if (!v || v->kind != Json::kArray || v->items.size() != 2 || !Whole(&v->items[0], 2, r) ||
        !Whole(&v->items[1], 12, c) || r < 1 || c < 1) {
      Fail("a bad point");
    }
    return {uint8_t(r), uint8_t(c)};
  }
  template <typename T>
  void Rows(const Json& j, const char* name, uint64_t max, PerPoint<T>& out) const {
    const Json* v = j.Field(name);
    if (!v || v->kind != Json::kArray || v->items.size() != kRows)
      Fail(std::string("a bad ") + name);
    for (int r = 1; r <= kRows; ++r) {
      const Json& row = v->items[r - 1];
      if (row.kind != Json::kArray || row.items.size() != kColumns) {
        Fail(std::string("a bad ") + name);
      }
      for (int c = 1; c <= kColumns; ++c) {
        uint64_t x = 0;
        if (!Whole(&row.items[c - 1], max, x)) Fail(std::string("a bad ") + name);
        out[r][c] = static_cast<T>(x);
      }
    }
  }
  void Flags(const Json& j, const char* name, PerPlayer<bool>& out) const {
    const Json* v = j.Field(name);
    if (!v || v->kind != Json::kArray || v->items.size() != 2 || v->items[0].kind != Json::kBool ||
        v->items[1].kind != Json::kBool) {
      Fail(std::string("a bad ") + name);
    }
    out[1] = v->items[0].boolean;
    out[2] = v->items[1].boolean;
  }

  void Open(GameRecord game) {
    games.push_back(std::move(game));
    open_ = true;
    ended_ = false;
    have_board_ = false;
    turn_.reset();
  }
  // Does nothing when no game is open, so the first "game" line passes; otherwise the open game
  // must have reached its "end".
  void Close() {
    if (!open_) return;
    if (!ended_) Fail("game " + std::to_string(games.back().game) + " did not end");
    open_ = false;
  }

  void Board(const Json& j, uint8_t round) {
    const uint8_t player = Player(j);
    GameState g;
    // Gives the fields a trace does not carry their starting values before the board is laid over
    // them.
    NewGame(g);
    Rows(j, "owner", 2, g.PointOwner);
    Rows(j, "count", kCheckers, g.PointCount);
    const Json* rem = j.Field("remaining");
    uint64_t r1 = 0, r2 = 0;
    if (!rem || rem->kind != Json::kArray || rem->items.size() != 2 ||
        !Whole(&rem->items[0], kCheckers, r1) || !Whole(&rem->items[1], kCheckers, r2)) {
      Fail("a bad remaining");
    }
    g.Remaining[1] = uint8_t(r1);
    g.Remaining[2] = uint8_t(r2);
    Flags(j, "can_bear_off", g.CanBearOff);
    Flags(j, "home_reached", g.HomeReached);
    g.TurnNumber = round;
    if (const std::string broken = CheckBoardInvariants(g); !broken.empty()) {
      Fail("a board that cannot be: " + broken);
    }
    if (player == kHuman) {
      // The human's turn just ended: its moves must have led here.
      if (!turn_ || turn_->won) Fail("a human board with no human turn before it");
      if (!SameBoard(after_, g)) Fail("the moves of the human's turn do not lead to its board");
      games.back().turns.push_back(std::move(*turn_));
      // A moved-from optional still holds a value, so without the reset the next human roll would
      // be refused as falling inside a turn.
      turn_.reset();
    } else {
      if (turn_) Fail("a human turn that did not end with a board");
    }
    board_ = g;
    board_player_ = player;
    have_board_ = true;
  }

  void Roll(const Json& j) {
    // The computer's rolls and moves are not replayed; its next board is taken as it stands, once
    // the invariants hold.
    if (Player(j) != kHuman) return;
    if (!have_board_ || board_player_ != kComputer || turn_) {
      Fail("a human roll not right after the computer's board");
    }
    const Json* raw = j.Field("raw");
    uint64_t a = 0, b = 0;
    if (!raw || raw->kind != Json::kArray || raw->items.size() != 2 ||
        !Whole(&raw->items[0], 6, a) || !Whole(&raw->items[1], 6, b) || a < 1 || b < 1) {
      Fail("a bad roll");
    }
    HumanTurnRecord turn;
    turn.before = board_;
    turn.die1 = uint8_t(a);
    turn.die2 = uint8_t(b);
    turn_ = turn;
    // Run even before the first move, so that after_ is set and a turn in which no move was
    // possible can match its board.
    Replay();
  }

  void Move(const Json& j) {
    if (Player(j) != kHuman) return;
    if (!turn_ || turn_->won) Fail("a human move outside the human's turn");
    TracedMove m;
    std::tie(m.from_row, m.from_col) = Point(j.Field("from"));
    const Json* to = j.Field("to");
    if (to && to->kind == Json::kString && to->text == "off") {
      m.to_row = m.from_row == kHuman ? kComputer : kHuman;
      // Column 13 marks a bear-off. Point accepts columns up to 12 only, so the mark cannot come
      // from a point in the trace.
      m.to_col = 13;
    } else {
      std::tie(m.to_row, m.to_col) = Point(to);
    }
    m.die = static_cast<uint8_t>(Number(j, "die", 6));
    const auto index = Number(j, "index", 4);
    // Indexes count the moves that still stand: after moves 1 and 2 and an undo one is left, so
    // the next must be index 2 again.
    if (index != turn_->moves.size() + 1) Fail("a move out of order");
    turn_->moves.push_back(m);
    Replay();
  }

  void Undo(const Json& j) {
    if (Player(j) != kHuman) return;
    if (!turn_ || turn_->moves.empty()) Fail("an undo with no move to take back");
    // The move is not reversed on the board; the shorter list is replayed from the position before
    // the roll, which also clears `won` if the winning move was taken back.
    turn_->moves.pop_back();
    Replay();
  }

  void End(const Json& j) {
    const auto winner = static_cast<uint8_t>(Number(j, "winner", 2));
    if (winner < 1) Fail("a bad winner");
    if (winner == kHuman && (!turn_ || !turn_->won)) Fail("a human win with no winning move");
    if (winner == kComputer && turn_) Fail("the computer won during the human's turn");
    // After the two checks above, a turn still open here is the human's winning one. No board
    // follows it, so it is stored here instead of in Board.
    if (turn_) {
      games.back().turns.push_back(*turn_);
      turn_.reset();
    }
    games.back().winner = winner;
    ended_ = true;
  }

  // The turn's moves as they stand, played from the position before the roll by the rules as
  // the key loop judges them.
  void Replay() {
    HumanTurnRecord& turn = *turn_;
    GameState g = turn.before;
    StartHumanTurn(g, turn.die1, turn.die2);
    // The exchange must come before the loop, which takes the dice in order. With dice 5 and 2 and
    // a first move by 2, they become 2 and 5. Equal dice never get here, since the first test
    // already fails.
    if (!turn.moves.empty() && turn.moves[0].die != g.Dice[1] && turn.moves[0].die == g.Dice[2]) {
      ExchangeDice(g);
    }
    turn.won = false;
    for (std::size_t k = 0; k < turn.moves.size(); ++k) {
      const TracedMove& m = turn.moves[k];
      if (k >= g.MovesThisTurn) Fail("more moves than dice");
      g.MoveIndex = static_cast<uint8_t>(k + 1);
      g.DieValue = g.Dice[g.MoveIndex];
      if (m.die != g.DieValue) Fail("a move with a die not rolled");
      g.FromRow = m.from_row;
      g.FromCol = m.from_col;
      g.BearingOff = false;
      CheckMove(g);
      // The larger-die judge also rules on bear-offs CheckMove has accepted, so MoveIsLegal is
      // final only after this call.
      if (!g.MoveIsLegal || g.BearingOff) AllowLargerDieBearOff(g);
      if (!g.MoveIsLegal) Fail("a move the rules refuse");
      const bool off = g.BearingOff;
      if (off != (m.to_col == 13) || (!off && (g.ToRow != m.to_row || g.ToCol != m.to_col))) {
        Fail("a move to another point than the rules take it");
      }
      // False means the last checker is off, so this must be the turn's last move.
      if (!ExecuteMove(g)) {
        if (k + 1 != turn.moves.size()) Fail("a move after the last checker was off");
        turn.won = true;
      }
    }
    after_ = g;
  }

  // Compares only what the moves put on the board; the bear-off and home flags are left out.
  static bool SameBoard(const GameState& a, const GameState& b) {
    return a.PointOwner == b.PointOwner && a.PointCount == b.PointCount &&
           a.Remaining[1] == b.Remaining[1] && a.Remaining[2] == b.Remaining[2];
  }

  int line_ = 0;
  bool open_ = false;
  bool ended_ = false;
  bool have_board_ = false;
  uint8_t board_player_ = 0;
  GameState board_;
  GameState after_;
  std::optional<HumanTurnRecord> turn_;
};

}  // namespace

// All or nothing: one bad line discards the games read before it. `error` is written only on
// failure.
std::optional<std::vector<GameRecord>> ReadTrace(std::string_view text, std::string& error) {
  Reader reader;
  try {
    int line_no = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
      std::size_t end = text.find('\n', pos);
      if (end == std::string_view::npos) end = text.size();
      const std::string_view line = text.substr(pos, end - pos);
      pos = end + 1;
      ++line_no;
      // Blank lines are skipped but counted, so the numbers in messages match the text.
      if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
      Json j;
      if (!Parser(line).Parse(j)) {
        throw Bad{"line " + std::to_string(line_no) + ": not a JSON object"};
      }
      reader.Line(j, line_no);
    }
    reader.Finish();
  } catch (const Bad& bad) {
    error = "not a whole trace of finished games: " + bad.why;
    return std::nullopt;
  }
  // The explicit move is needed because a member of a local object would otherwise be copied on
  // return.
  return std::move(reader.games);
}

}  // namespace zm
