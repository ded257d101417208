// The kept game and the record of results: a game left at any key wait comes back with the
// same screen and plays on as it would have; bad kept texts, failing storage and a second
// player start a new game with one plain message and never lose the record.
#include "shell/keep.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "draw/table.h"
#include "host/headless/headless_backend.h"
#include "platform/graph.h"
#include "platform/keys.h"
#include "platform/language.h"
#include "platform/screen.h"
#include "platform/storage.h"
#include "platform/system.h"
#include "rules/game_state.h"
#include "rules/random.h"
#include "shell/shell.h"
#include "support/board.h"

namespace zm {
namespace {

constexpr KeyCode Ext(uint8_t scan_code) { return KeyCode(kExtendedKey | scan_code); }

uint64_t Hash(const Screen& screen) {
  uint64_t h = 0xcbf29ce484222325ULL;
  for (const uint8_t p : screen.pixels) h = (h ^ p) * 0x100000001b3ULL;
  return h;
}

// One run of the program on a headless world of its own: its keys after the title come from
// `next`, and each time the program waits for one the screen's hash and the kept game are
// noted. The run ends when `next` has no more keys (or the program ends).
struct Player {
  ScopedGraphics graphics;
  HeadlessBackend backend;
  Table table;
  struct Wait {
    uint64_t screen;
    std::string kept;
  };
  std::vector<Wait> waits;
  bool ended = false;

  Player(uint64_t seed, Level level, Language language) {
    SetBackend(&backend);
    ResetGraphics();
    ResetKeyboard();
    SetTextLanguage(language);
    backend.clock_seed = seed;
    table.level = level;
  }
  ~Player() {
    SetBackend(nullptr);
    SetTextLanguage(Language::kRussian);
  }

  void Play(MemoryStorage& storage, bool resume, std::vector<KeyCode> keys) {
    std::size_t at = 0;
    // The title's two key tests each take a key (the backend holds a key tested until it is
    // read); every other key is read at a wait.
    backend.key_source = [&](bool blocking) -> std::optional<KeyCode> {
      if (blocking) {
        const auto kept = storage.texts.find("game");
        waits.push_back({Hash(TheScreen()), kept == storage.texts.end() ? "" : kept->second});
      }
      if (at < keys.size()) return keys[at++];
      // Out of keys at a key test: only a title tests for keys, and one that never ends would
      // hang the test rather than fail it.
      if (!blocking) throw ScriptEnd{};
      return std::nullopt;
    };
    try {
      RunProgram(table, {&storage, resume});
    } catch (const ScriptEnd&) {
    } catch (const ProcessExit&) {
      ended = true;
    }
  }
};

// Keys a careless player might press, F1 and take-backs among them, from a seeded generator:
// enough to play some rounds, with the help window and refused moves on the way.
std::vector<KeyCode> CarelessKeys(uint64_t seed, int count) {
  static constexpr KeyCode kKeys[] = {' ',
                                      ' ',
                                      ' ',
                                      ' ',
                                      '\t',
                                      8,
                                      26,
                                      Ext(scan::kLeft),
                                      Ext(scan::kRight),
                                      Ext(scan::kUp),
                                      Ext(scan::kHome),
                                      Ext(scan::kEnd),
                                      Ext(scan::kF1),
                                      Ext(scan::kF2),
                                      Ext(scan::kF9)};
  Random random(seed);
  std::vector<KeyCode> keys = {' ', ' '};  // end the title
  for (int i = 0; i < count; ++i) keys.push_back(kKeys[random.Below(std::size(kKeys))]);
  return keys;
}

struct ResumeCase {
  const char* name;
  uint64_t seed;
  Level level;
  Language language;
};

class Resume : public ::testing::TestWithParam<ResumeCase> {};

TEST_P(Resume, LeftAtAnyKeyWaitComesBackIdenticalAndPlaysOnAsItWouldHave) {
  const ResumeCase& c = GetParam();
  const std::vector<KeyCode> keys = CarelessKeys(c.seed, 160);
  MemoryStorage whole_storage;
  std::vector<Player::Wait> whole;
  {
    Player run(c.seed, c.level, c.language);
    run.Play(whole_storage, false, keys);
    ASSERT_FALSE(run.ended);
    whole = run.waits;
    EXPECT_GT(run.table.state.TurnNumber, 3) << "too few rounds to mean much";
  }
  // The title's keys are read before anything is kept; each later key at a wait of its own,
  // and one more wait finds no key.
  constexpr std::size_t kTitleKeys = 2;
  ASSERT_EQ(whole.size(), keys.size() - kTitleKeys + 1);
  for (std::size_t w = 1; w < whole.size(); w += 9) {
    SCOPED_TRACE("left at wait " + std::to_string(w));
    MemoryStorage storage;
    storage.texts["game"] = whole[w].kept;
    // Another seed: what comes back must not depend on the clock of the run that resumes.
    Player run(c.seed + 1000, Level::kOriginal, Language::kRussian);
    // The keys the whole run read from this wait on.
    run.Play(storage, true,
             std::vector<KeyCode>(keys.begin() + static_cast<long>(kTitleKeys + w), keys.end()));
    EXPECT_TRUE(storage.told.empty()) << storage.told.front();
    ASSERT_EQ(run.waits.size(), whole.size() - w);
    for (std::size_t i = 0; i < run.waits.size(); ++i) {
      ASSERT_EQ(run.waits[i].screen, whole[w + i].screen) << "wait " << w + i;
    }
    EXPECT_EQ(storage.texts["game"], whole_storage.texts["game"]);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Games, Resume,
    ::testing::Values(ResumeCase{"original_ru", 11, Level::kOriginal, Language::kRussian},
                      ResumeCase{"original_en", 12, Level::kOriginal, Language::kEnglish},
                      ResumeCase{"strong", 13, Level::kStrong, Language::kRussian},
                      ResumeCase{"beginner", 14, Level::kBeginner, Language::kEnglish}),
    [](const auto& info) { return std::string(info.param.name); });

// A kept game of a few rounds, and the screen it was left at.
struct Kept {
  std::string text;
  uint64_t screen;
};
Kept KeptGameOfSomeRounds() {
  MemoryStorage storage;
  Player run(21, Level::kOriginal, Language::kRussian);
  run.Play(storage, false, CarelessKeys(21, 60));
  return {storage.texts["game"], run.waits.back().screen};
}

// Replaces the first `from` in `text` by `to`.
std::string Edited(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at == std::string::npos) return "(no '" + from + "' in the kept game)";
  return text.replace(at, from.size(), to);
}

TEST(KeptGame, BadTextsStartANewGameWithOneMessageAndKeepTheRecord) {
  const Kept kept = KeptGameOfSomeRounds();
  ASSERT_TRUE(kept.text.starts_with("zemmat game 1\n"));
  std::string why;
  std::optional<KeptGame> esc = ParseKeptGame(kept.text, why);
  ASSERT_TRUE(esc) << why;
  esc->keys.insert(esc->keys.begin() + static_cast<long>(esc->keys.size() / 2), 27);
  const std::string record = "zemmat record 1\noriginal 4 2 1 3\nstrong 0 0 0 0\nend\n";
  struct Bad {
    const char* what;
    std::string text;
    const char* told;
  };
  const Bad cases[] = {
      {"cut short", kept.text.substr(0, kept.text.size() / 2), "it is cut short"},
      {"empty", "", "it is cut short"},
      {"another version", Edited(kept.text, "zemmat game 1", "zemmat game 2"),
       "it is from another version"},
      {"not ours", "<html>\n", "it is not a kept game"},
      {"a 16th checker", Edited(kept.text, " side 15 ", " side 16 "), "does not play back"},
      {"a die of 7", Edited(kept.text, " dice ", " dice 7 "), "does not play back"},
      {"round -1", Edited(kept.text, "check round ", "check round -1 "), "does not play back"},
      {"a key too many", Edited(kept.text, "\ncheck", " 32\ncheck"), "its keys are damaged"},
      {"a key of 256", Edited(kept.text, "keys ", "keys 1 256 "), "its keys are damaged"},
      {"Esc among the keys", KeptGameText(*esc), "ends before"},
      {"an unknown level", Edited(kept.text, "level original", "level hard"), "level is unknown"},
      {"no check", kept.text.substr(0, kept.text.find("\ncheck ")) + "\ncheck \nend\n",
       "its check is missing"},
  };
  for (const Bad& bad : cases) {
    SCOPED_TRACE(bad.what);
    MemoryStorage storage;
    storage.texts["game"] = bad.text;
    storage.texts["record"] = record;
    Player run(5, Level::kOriginal, Language::kRussian);
    run.Play(storage, true, {' ', ' '});  // a new game's title takes the keys
    ASSERT_EQ(storage.told.size(), 1u);
    EXPECT_NE(storage.told[0].find("the kept game cannot come back"), std::string::npos)
        << storage.told[0];
    EXPECT_NE(storage.told[0].find(bad.told), std::string::npos) << storage.told[0];
    EXPECT_EQ(storage.texts["record"], record);
    EXPECT_EQ(storage.texts["game.bad"], bad.text);
    // The new game: the first round, both heads full, the computer has moved.
    EXPECT_EQ(run.table.state.TurnNumber, 1);
    EXPECT_EQ(run.table.state.PointCount[1][1], kCheckers);
    EXPECT_FALSE(Replaying());
  }
  // The unedited text comes back, to the very screen.
  MemoryStorage storage;
  storage.texts["game"] = kept.text;
  Player run(5, Level::kOriginal, Language::kRussian);
  run.Play(storage, true, {});
  EXPECT_TRUE(storage.told.empty());
  EXPECT_EQ(run.waits.back().screen, kept.screen);
}

TEST(KeptGame, ContinueWithNoKeptGameSaysSoAndStartsANewGame) {
  MemoryStorage storage;
  Player run(5, Level::kOriginal, Language::kRussian);
  run.Play(storage, true, {' ', ' '});
  EXPECT_EQ(
      storage.told,
      (std::vector<std::string>{"there is no unfinished game to continue; a new game starts"}));
  EXPECT_EQ(run.table.state.TurnNumber, 1);
  EXPECT_TRUE(storage.texts.contains("game"));  // the new game is kept from its start
}

// Keys that play a move and then give the game up.
const std::vector<KeyCode> kMoveThenEsc = {' ', ' ', ' ', 27};

TEST(KeptGame, StorageFaultsAreToldOnceAndPlayGoesOn) {
  {
    SCOPED_TRACE("the game cannot be kept");
    MemoryStorage storage;
    storage.failing["game"] = "No space left on device";
    Player run(7, Level::kOriginal, Language::kRussian);
    run.Play(storage, false, CarelessKeys(7, 40));
    EXPECT_GT(run.waits.size(), 30u);
    EXPECT_EQ(storage.told, (std::vector<std::string>{
                                "the game cannot be kept: No space left on device; play goes on"}));
  }
  {
    SCOPED_TRACE("the record cannot be kept");
    MemoryStorage storage;
    storage.failing["record"] = "Permission denied";
    Player run(7, Level::kOriginal, Language::kRussian);
    run.Play(storage, false, kMoveThenEsc);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(storage.told, (std::vector<std::string>{"the result cannot be recorded: Permission "
                                                      "denied; play goes on"}));
  }
  {
    SCOPED_TRACE("another run keeps its game");
    MemoryStorage storage;
    storage.held_elsewhere.insert("game");
    storage.texts["game"] = KeptGameOfSomeRounds().text;
    const std::string theirs = storage.texts["game"];
    Player run(7, Level::kOriginal, Language::kRussian);
    run.Play(storage, true, kMoveThenEsc);
    EXPECT_EQ(storage.told, (std::vector<std::string>{"the kept game cannot come back: another "
                                                      "game is keeping it; a new game starts, "
                                                      "and it is not kept"}));
    EXPECT_EQ(storage.texts["game"], theirs);
    // Not asked to bring it back, a run says only that it keeps nothing.
    MemoryStorage plain;
    plain.held_elsewhere.insert("game");
    Player second(8, Level::kOriginal, Language::kRussian);
    second.Play(plain, false, {' ', ' '});
    EXPECT_EQ(plain.told, (std::vector<std::string>{"this game will not be kept: another game is "
                                                    "keeping it"}));
    // Its result still counts.
    EXPECT_EQ(storage.texts["record"],
              "zemmat record 2\nbeginner 0 0 0 0\noriginal 0 1 0 0\nstrong 0 0 0 0\nend\n");
  }
}

// The names every kept text and the command line use: a rename would lose kept games.
TEST(Level, NamesAreKeptTexts) {
  const std::pair<const char*, Level> names[] = {
      {"beginner", Level::kBeginner}, {"original", Level::kOriginal}, {"strong", Level::kStrong}};
  for (const auto& [name, level] : names) {
    EXPECT_EQ(LevelName(level), name);
    EXPECT_EQ(LevelNamed(name), level) << name;
  }
  for (const char* other : {"", "hard", "Strong", "beginner ", "original\n"}) {
    EXPECT_EQ(LevelNamed(other), std::nullopt) << other;
  }
}

TEST(Record, WinsLossesAndStreaks) {
  Record record;
  for (const bool won : {true, true, false, true}) record.Add(Level::kOriginal, won);
  record.Add(Level::kStrong, false);
  for (const bool won : {true, true}) record.Add(Level::kBeginner, won);
  EXPECT_EQ(record.levels[0], (LevelRecord{3, 1, 1, 2}));
  EXPECT_EQ(record.levels[1], (LevelRecord{0, 1, 0, 0}));
  EXPECT_EQ(record.levels[2], (LevelRecord{2, 0, 2, 2}));
  EXPECT_EQ(RecordText(record),
            "zemmat record 2\nbeginner 2 0 2 2\noriginal 3 1 1 2\nstrong 0 1 0 0\nend\n");
  std::string why;
  EXPECT_EQ(ParseRecord(RecordText(record), why), record) << why;

  const char* bad[] = {
      "",
      "zemmat record 1\noriginal 1 0 0 1\nstrong 0 0 0 0\nend",  // no last newline
      "zemmat record 3\nbeginner 0 0 0 0\noriginal 1 0 0 1\nstrong 0 0 0 0\nend\n",
      // Each version has its own lines, no fewer and no more.
      "zemmat record 2\noriginal 1 0 0 1\nstrong 0 0 0 0\nend\n",
      "zemmat record 1\nbeginner 0 0 0 0\noriginal 1 0 0 1\nstrong 0 0 0 0\nend\n",
      "zemmat record 2\noriginal 1 0 0 1\nbeginner 0 0 0 0\nstrong 0 0 0 0\nend\n",
      "zemmat record 2\nbeginner 0 0 1 0\noriginal 1 0 0 1\nstrong 0 0 0 0\nend\n",
      "zemmat record 1\noriginal 1 0 2 1\nstrong 0 0 0 0\nend\n",  // streak above best
      "zemmat record 1\noriginal 1 0 0 2\nstrong 0 0 0 0\nend\n",  // best above wins
      "zemmat record 1\noriginal -1 0 0 0\nstrong 0 0 0 0\nend\n",
      "zemmat record 1\noriginal 1 0 0\nstrong 0 0 0 0\nend\n",
      "zemmat record 1\nstrong 0 0 0 0\noriginal 0 0 0 0\nend\n",
      "zemmat record 1\noriginal 99999999999 0 0 0\nstrong 0 0 0 0\nend\n",
  };
  for (const char* text : bad) {
    EXPECT_FALSE(ParseRecord(text, why)) << text;
    EXPECT_FALSE(why.empty());
  }
}

// A record kept by the versions before the beginner level: read with every number, the
// beginner's at nothing, and shown with all three levels.
TEST(Record, ThePreviousVersionsRecordIsReadWhole) {
  std::string why;
  const std::optional<Record> record =
      ParseRecord("zemmat record 1\noriginal 5 3 2 4\nstrong 1 6 0 1\nend\n", why);
  ASSERT_TRUE(record) << why;
  EXPECT_EQ(record->levels[static_cast<std::size_t>(Level::kOriginal)], (LevelRecord{5, 3, 2, 4}));
  EXPECT_EQ(record->levels[static_cast<std::size_t>(Level::kStrong)], (LevelRecord{1, 6, 0, 1}));
  EXPECT_EQ(record->levels[static_cast<std::size_t>(Level::kBeginner)], LevelRecord{});
  EXPECT_EQ(RecordReport(*record),
            "level       won   lost  streak  best\n"
            "beginner      0      0       0     0\n"
            "original      5      3       2     4\n"
            "strong        1      6       0     1\n");
}

// The record after games played through the program: won, lost, given up.
class RecordTest : public ::testing::Test {
 protected:
  MemoryStorage storage;

  void End(Level level, TurnResult how, const char* row1, const char* row2, uint8_t round = 9,
           uint8_t move = 1) {
    ScopedGraphics graphics;
    HeadlessBackend backend;
    SetBackend(&backend);
    Table table;
    table.level = level;
    test::SetBoard(table.state, row1, row2);
    table.state.TurnNumber = round;
    table.state.MoveIndex = move;
    GameKeeper keeper(table, &storage);
    keeper.Begin();
    keeper.End(how);
    SetBackend(nullptr);
  }
};

TEST_F(RecordTest, CountsWinsLossesAndOnlyGivenUpGamesThatWerePlayed) {
  const char* kHumanDone[] = {". . . . . . . . . . . .", "3c . . . . . . . . . . ."};
  const char* kComputerDone[] = {"2h . . . . . . . . . . .", ". . . . . . . . . . . ."};
  End(Level::kOriginal, TurnResult::kGameOver, kHumanDone[0], kHumanDone[1]);
  End(Level::kOriginal, TurnResult::kGameOver, kHumanDone[0], kHumanDone[1]);
  End(Level::kOriginal, TurnResult::kGameOver, kComputerDone[0], kComputerDone[1]);
  End(Level::kStrong, TurnResult::kGameOver, kHumanDone[0], kHumanDone[1]);
  End(Level::kBeginner, TurnResult::kGameOver, kComputerDone[0], kComputerDone[1]);
  // Given up at the very first key wait: no game was played.
  End(Level::kStrong, TurnResult::kQuit, "15h . . . . . . . . . . .", "15c . . . . . . . . . . .",
      1, 1);
  // Given up after a move of the first turn: lost.
  End(Level::kOriginal, TurnResult::kQuit, "14h h . . . . . . . . . .", "15c . . . . . . . . . . .",
      1, 2);
  std::string why;
  const std::optional<Record> record = ParseRecord(storage.texts["record"], why);
  ASSERT_TRUE(record) << why;
  EXPECT_EQ(record->levels[0], (LevelRecord{2, 2, 0, 2}));
  EXPECT_EQ(record->levels[1], (LevelRecord{1, 0, 1, 1}));
  EXPECT_EQ(record->levels[2], (LevelRecord{0, 1, 0, 0}));
  EXPECT_FALSE(storage.texts.contains("game"));  // an ended game is kept no longer
  EXPECT_TRUE(storage.told.empty());
}

TEST_F(RecordTest, ADamagedRecordIsSetAsideNotLost) {
  storage.texts["record"] = "zemmat record 1\noriginal 7 2";
  End(Level::kOriginal, TurnResult::kGameOver, ". . . . . . . . . . . .",
      "3c . . . . . . . . . . .");
  EXPECT_EQ(storage.texts["record.bad"], "zemmat record 1\noriginal 7 2");
  EXPECT_EQ(storage.texts["record"],
            "zemmat record 2\nbeginner 0 0 0 0\noriginal 1 0 1 1\nstrong 0 0 0 0\nend\n");
  ASSERT_EQ(storage.told.size(), 1u);
  EXPECT_NE(storage.told[0].find("set aside as record.bad"), std::string::npos);
}

// The first game after an update: the record the previous version kept goes on, numbers and
// streaks whole, with the beginner's line added; nothing is set aside or told.
TEST_F(RecordTest, ThePreviousVersionsRecordGoesOnWhole) {
  storage.texts["record"] = "zemmat record 1\noriginal 5 3 2 4\nstrong 1 6 0 1\nend\n";
  End(Level::kBeginner, TurnResult::kGameOver, ". . . . . . . . . . . .",
      "3c . . . . . . . . . . .");
  End(Level::kOriginal, TurnResult::kGameOver, ". . . . . . . . . . . .",
      "3c . . . . . . . . . . .");
  EXPECT_EQ(storage.texts["record"],
            "zemmat record 2\nbeginner 1 0 1 1\noriginal 6 3 3 4\nstrong 1 6 0 1\nend\n");
  EXPECT_FALSE(storage.texts.contains("record.bad"));
  EXPECT_TRUE(storage.told.empty());
}

}  // namespace
}  // namespace zm
