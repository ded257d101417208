#pragma once

// What outlives a run: the game being played, kept after every key so that it can come back
// exactly as it was left, and the record of results of each level.
//
// A game is kept as what makes it: the level, the language, where the dice's generator stood
// when the title ended, and every character the game has read since. Played again through the
// program without waiting, sounding or showing anything, they bring back the same board, dice,
// cursor and screen, and the same dice to come. A check of the record and the screen as they
// stood at the last key read tells a game that does not come back as it was kept (edited, cut
// short, or from another version).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ai/game_trace.h"
#include "draw/table.h"
#include "platform/language.h"

namespace zm {

class Storage;

struct KeptGame {
  Level level = Level::kOriginal;
  Language language = Language::kRussian;
  uint64_t random = 0;  // the generator's state after the title
  std::vector<uint8_t> keys;
  std::string check;  // GameCheck as the last key was read; empty with no keys
};

// The kept game as text, and back. ParseKeptGame takes any text: nullopt with the reason in
// `why` when it is not a whole kept game of this version.
std::string KeptGameText(const KeptGame& kept);
std::optional<KeptGame> ParseKeptGame(std::string_view text, std::string& why);

// The record, the cursor and a hash of the screen, in one line: equal for two runs that stand
// at the same point of the same game.
std::string GameCheck(const GameState& g);

// The results of one level: games won and lost, the wins in a row up to the last game, and
// the most wins in a row.
struct LevelRecord {
  uint32_t won = 0;
  uint32_t lost = 0;
  uint32_t streak = 0;
  uint32_t best = 0;
  bool operator==(const LevelRecord&) const = default;
};
struct Record {
  std::array<LevelRecord, 3> levels{};  // by Level
  bool operator==(const Record&) const = default;
  void Add(Level level, bool won);
};
std::string RecordText(const Record& record);
std::optional<Record> ParseRecord(std::string_view text, std::string& why);
// The record as a table for the console, in English.
std::string RecordReport(const Record& record);

// The levels as a player meets them, the gentlest first: the record keeps and shows them so.
inline constexpr std::array<Level, 3> kLevels = {Level::kBeginner, Level::kOriginal,
                                                 Level::kStrong};
// "beginner", "original" or "strong": the level's name in every text kept, shown or taken.
std::string_view LevelName(Level level);
std::optional<Level> LevelNamed(std::string_view name);

// Reads the record kept in `storage`: an empty record when none is kept, nullopt (the
// reason told through the storage) when it cannot be read.
std::optional<Record> LoadRecord(Storage& storage);

// Thrown out of the game while a kept game plays back, when it does not come back as it was
// kept.
struct KeptGameBroken {
  std::string why;
};

// Keeps one run's game in a storage and records its result. Every fault is told once and
// play goes on; a run that another one already keeps a game for (a second window) keeps none,
// but still records its result.
class GameKeeper {
 public:
  GameKeeper(Table& t, Storage* storage);
  ~GameKeeper();
  GameKeeper(const GameKeeper&) = delete;
  GameKeeper& operator=(const GameKeeper&) = delete;

  // Sets the table up to bring back the kept game, on the open graphics: its level, language
  // and generator, a new record and the opening board, and its keys to play back. The play
  // back itself happens as the game reads them, and throws KeptGameBroken if it goes astray.
  // False, told, when there is no kept game or it cannot come back.
  bool Resume();
  // From now on every key the game reads is kept with it. Keeps the game as it stands.
  void Begin();
  // The game is over (kGameOver) or given up (kQuit): its result goes into the record, and
  // it is kept no longer. A game given up before the human moved counts for nothing.
  void End(TurnResult how);
  // The kept game went astray while playing back: told, set aside, and forgotten.
  void Broken(std::string_view why);
  // From the next Begin on, the trace of each game that is played to its end is kept too.
  void KeepTraces() { keep_traces_ = true; }

 private:
  void OnKey(uint8_t key);
  void Keep();
  void Fault(std::string_view what, const std::string& error);

  Table& t_;
  Storage* storage_;
  bool claimed_ = false;
  std::string claim_error_;  // why another run keeps the game, when it does
  bool told_ = false;
  KeptGame game_;
  bool keep_traces_ = false;
  TraceRecorder trace_;
};

}  // namespace zm
