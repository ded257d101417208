/*
 * Turns a kept game and the record of results into line-based text and back. Both texts open with
 * a head naming kind and version and close with "end", so a reader can tell a foreign, older or
 * truncated text before it trusts the contents. Parsers split the text into lines, take fields off
 * one by one and give up at the first mismatch with a reason that callers put into a message.
 * GameCheck condenses the game state and the current screen into one line, which is compared whole
 * when a kept game is played back.
 */
#include "shell/keep.h"

#include <charconv>
#include <cstdio>
#include <span>

#include "platform/screen.h"
#include "platform/storage.h"
#include "rules/game_state.h"

namespace zm {

namespace {

// The number belongs to the layout: if the lines or their meaning change and it does not, texts in
// the old layout are taken for the new one.
constexpr std::string_view kGameHead = "zemmat game 1";
constexpr std::string_view kRecordHead = "zemmat record 2";
// The record as versions before the beginner level kept it, without its line: still read (the
// beginner's results then start at nothing), and written again as the present version.
constexpr std::string_view kRecordHeadBeforeBeginner = "zemmat record 1";
// In the order of the lines in that older text; ParseRecord walks this list in step with them.
constexpr std::array<Level, 2> kLevelsBeforeBeginner = {Level::kOriginal, Level::kStrong};
// A whole game takes a few thousand characters at most; anything far longer is not one.
constexpr std::size_t kMaxKeys = 100000;

// The text's lines, each without its newline; nullopt when the last line has none (a file cut
// short).
std::optional<std::vector<std::string_view>> Lines(std::string_view text) {
  // The views point into `text`, so they hold only as long as the caller's string does.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  return lines;
}

// `line` with the word `name` and a blank taken off its front; nullopt when it does not start
// so.
std::optional<std::string_view> Field(std::string_view line, std::string_view name) {
  // The blank is required, so "levels 3" is no "level" field; "level " passes and gives an empty
  // value.
  if (line.size() <= name.size() || !line.starts_with(name) || line[name.size()] != ' ') {
    return std::nullopt;
  }
  return line.substr(name.size() + 1);
}

// The next blank-separated decimal number of `text`, no greater than `max`, taken off it.
std::optional<uint64_t> Number(std::string_view& text, uint64_t max) {
  // With no blank left, find gives npos and min makes the rest of the text the number.
  const std::size_t end = std::min(text.find(' '), text.size());
  const std::string_view digits = text.substr(0, end);
  uint64_t value = 0;
  const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Comparing ptr with the end refuses "12x", where from_chars alone would succeed with 12. A sign
  // or a second blank in a row fails too.
  if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size() || value > max) {
    return std::nullopt;
  }
  // Takes the blank along, so "13 27" becomes "27" and the next call starts on a digit; after the
  // last number the text is empty, which callers test to find leftovers.
  text.remove_prefix(end == text.size() ? end : end + 1);
  return value;
}

uint64_t ScreenHash(const Screen& screen) {
  uint64_t h = 0xcbf29ce484222325ULL;  // FNV-1a 64
  for (const uint8_t p : screen.pixels) h = (h ^ p) * 0x100000001b3ULL;
  return h;
}

}  // namespace

// These names are written into the kept texts, so renaming one makes texts already kept
// unreadable. A level without a case here would be written as "original" and read back as that.
std::string_view LevelName(Level level) {
  switch (level) {
    case Level::kBeginner:
      return "beginner";
    case Level::kStrong:
      return "strong";
    case Level::kOriginal:
      break;
  }
  return "original";
}

// Exact match only, capitals included; unlike LevelName it has no fallback, so an unknown name is
// nullopt.
std::optional<Level> LevelNamed(std::string_view name) {
  for (const Level level : kLevels) {
    if (name == LevelName(level)) return level;
  }
  return std::nullopt;
}

// Reads the global screen besides `g`, so both must stand at the same moment of play. Any change
// to this text, even a blank, makes games kept earlier fail their check.
std::string GameCheck(const GameState& g) {
  std::string out = "round " + std::to_string(g.TurnNumber) + " player " +
                    std::to_string(g.CurrentPlayer) + " move " + std::to_string(g.MoveIndex) +
                    " of " + std::to_string(g.MovesThisTurn) + " dice";
  for (int i = 1; i <= 4; ++i) out += " " + std::to_string(g.Dice[i]);
  out += " head " + std::to_string(g.HeadMoveAllowed) + " cursor " + std::to_string(g.FromRow) +
         " " + std::to_string(g.FromCol) + " board";
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kColumns; ++col) {
      out += " " + std::to_string(g.PointOwner[row][col]) + ":" +
             std::to_string(g.PointCount[row][col]);
    }
  }
  for (int p = 1; p <= 2; ++p) {
    out += " side " + std::to_string(g.Remaining[p]) + " " + std::to_string(g.CanBearOff[p]) + " " +
           std::to_string(g.HomeReached[p]);
  }
  // Sixteen hex digits, zero-padded, and the terminating null.
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx",
                static_cast<unsigned long long>(ScreenHash(TheScreen())));
  return out + " screen " + hash;
}

std::string KeptGameText(const KeptGame& kept) {
  std::string out(kGameHead);
  out += "\nlevel ";
  out += LevelName(kept.level);
  out += "\nlang ";
  out += kept.language == Language::kEnglish ? "en" : "ru";
  out += "\nrandom " + std::to_string(kept.random) + "\nkeys " + std::to_string(kept.keys.size());
  for (const uint8_t key : kept.keys) out += " " + std::to_string(key);
  out += "\ncheck " + kept.check + "\nend\n";
  return out;
}

std::optional<KeptGame> ParseKeptGame(std::string_view text, std::string& why) {
  const auto fail = [&why](std::string reason) -> std::optional<KeptGame> {
    why = std::move(reason);
    return std::nullopt;
  };
  const std::optional<std::vector<std::string_view>> lines = Lines(text);
  if (!lines || lines->empty()) return fail("it is cut short");
  if ((*lines)[0] != kGameHead) {
    return (*lines)[0].starts_with("zemmat game ") ? fail("it is from another version")
                                                   : fail("it is not a kept game");
  }
  // Exactly seven lines: head, level, lang, random, keys, check, end. The fixed indices below rely
  // on this test.
  if (lines->size() != 7 || (*lines)[6] != "end") return fail("it is cut short or damaged");

  KeptGame kept;
  const auto level_name = Field((*lines)[1], "level");
  const std::optional<Level> level = level_name ? LevelNamed(*level_name) : std::nullopt;
  if (!level) return fail("its level is unknown");
  kept.level = *level;
  const auto lang = Field((*lines)[2], "lang");
  // A missing field is an empty optional, which differs from both names and so fails here too.
  if (lang != "en" && lang != "ru") return fail("its language is unknown");
  kept.language = lang == "en" ? Language::kEnglish : Language::kRussian;

  std::optional<std::string_view> random = Field((*lines)[3], "random");
  const std::optional<uint64_t> state = random ? Number(*random, UINT64_MAX) : std::nullopt;
  if (!state || !random->empty()) return fail("its dice are damaged");
  kept.random = *state;

  std::optional<std::string_view> keys = Field((*lines)[4], "keys");
  // The count is bounded before it is used to reserve memory, so a damaged number cannot ask for a
  // huge block.
  const std::optional<uint64_t> count = keys ? Number(*keys, kMaxKeys) : std::nullopt;
  if (!count) return fail("its keys are damaged");
  kept.keys.reserve(*count);
  for (uint64_t i = 0; i < *count; ++i) {
    const std::optional<uint64_t> key = Number(*keys, 255);
    if (!key) return fail("its keys are damaged");
    kept.keys.push_back(static_cast<uint8_t>(*key));
  }
  // "keys 2 13 27 9" ends up here: two keys are read and "9" is left over.
  if (!keys->empty()) return fail("its keys are damaged");

  const std::string_view check_line = (*lines)[5];
  // What KeptGameText writes for a game without keys: the blank stays though the check is empty.
  // Keys and check must be both present or both absent.
  if (check_line == "check ") {
    if (!kept.keys.empty()) return fail("its check is missing");
  } else if (const auto check = Field(check_line, "check")) {
    if (kept.keys.empty()) return fail("it has a check without keys");
    kept.check = *check;
  } else {
    return fail("its check is missing");
  }
  return kept;
}

void Record::Add(Level level, bool won) {
  // Indexed by the enum's value, not by the place in kLevels, which sets only the order of the
  // lines.
  LevelRecord& r = levels[static_cast<std::size_t>(level)];
  if (won) {
    ++r.won;
    ++r.streak;
    // Keeps streak <= best <= won, which ParseRecord demands. From won 4, streak 2, best 2 a win
    // gives 5, 3, 3; a loss then clears the streak and leaves best at 3.
    r.best = std::max(r.best, r.streak);
  } else {
    ++r.lost;
    r.streak = 0;
  }
}

std::string RecordText(const Record& record) {
  std::string out(kRecordHead);
  out += "\n";
  for (const Level level : kLevels) {
    const LevelRecord& r = record.levels[static_cast<std::size_t>(level)];
    out += std::string(LevelName(level)) + " " + std::to_string(r.won) + " " +
           std::to_string(r.lost) + " " + std::to_string(r.streak) + " " + std::to_string(r.best) +
           "\n";
  }
  return out + "end\n";
}

std::optional<Record> ParseRecord(std::string_view text, std::string& why) {
  const auto fail = [&why](std::string reason) -> std::optional<Record> {
    why = std::move(reason);
    return std::nullopt;
  };
  const std::optional<std::vector<std::string_view>> lines = Lines(text);
  if (!lines || lines->empty()) return fail("it is cut short");
  std::span<const Level> levels;
  if ((*lines)[0] == kRecordHead) {
    levels = kLevels;
  } else if ((*lines)[0] == kRecordHeadBeforeBeginner) {
    levels = kLevelsBeforeBeginner;
  } else {
    return (*lines)[0].starts_with("zemmat record ") ? fail("it is from another version")
                                                     : fail("it is not a record of results");
  }
  // One line for each level plus head and end: five for the present text, four for the older one.
  if (lines->size() != levels.size() + 2 || lines->back() != "end") {
    return fail("it is cut short or damaged");
  }
  Record record;
  // Starts at 1 to pass over the head; levels must come in the listed order, each under its own
  // name.
  for (std::size_t line = 1; const Level level : levels) {
    const std::size_t i = static_cast<std::size_t>(level);
    std::optional<std::string_view> values = Field((*lines)[line++], LevelName(level));
    if (!values) return fail("its levels are damaged");
    // A billion games is more than anyone plays; the sums below cannot overflow.
    constexpr uint64_t kMost = 1'000'000'000;
    const auto won = Number(*values, kMost);
    const auto lost = won ? Number(*values, kMost) : std::nullopt;
    const auto streak = lost ? Number(*values, kMost) : std::nullopt;
    const auto best = streak ? Number(*values, kMost) : std::nullopt;
    // Each number is read only if the one before it was, so a missing `best` stands for a failure
    // in any of the four.
    if (!best || !values->empty() || *streak > *best || *best > *won) {
      return fail("its numbers are damaged");
    }
    record.levels[i] = {static_cast<uint32_t>(*won), static_cast<uint32_t>(*lost),
                        static_cast<uint32_t>(*streak), static_cast<uint32_t>(*best)};
  }
  return record;
}

std::string RecordReport(const Record& record) {
  std::string out = "level       won   lost  streak  best\n";
  for (const Level level : kLevels) {
    const LevelRecord& r = record.levels[static_cast<std::size_t>(level)];
    // The widths are minimums: ten-digit numbers push the columns out of line but still fit the
    // buffer.
    char line[96];
    std::snprintf(line, sizeof line, "%-9s %5u  %5u  %6u  %4u\n",
                  std::string(LevelName(level)).c_str(), r.won, r.lost, r.streak, r.best);
    out += line;
  }
  return out;
}

std::optional<Record> LoadRecord(Storage& storage) {
  std::string error;
  const std::optional<std::string> text = storage.Load("record", error);
  // An error and an absent record are kept apart: the first gives nullopt, the second an empty
  // record, so a failed read is not shown as no games played.
  if (!error.empty()) {
    storage.Tell("the record of results cannot be read: " + error);
    return std::nullopt;
  }
  if (!text) return Record{};
  std::string why;
  std::optional<Record> record = ParseRecord(*text, why);
  if (!record) storage.Tell("the record of results is not readable: " + why);
  return record;
}

}  // namespace zm
