#include "shell/replay.h"

#include <cstddef>
#include <cstdint>
#include <functional>

#include "draw/draw.h"
#include "draw/table.h"
#include "platform/backend.h"
#include "platform/graph.h"
#include "platform/language.h"
#include "platform/system.h"
#include "rules/game_state.h"
#include "rules/observer.h"
#include "rules/random.h"
#include "rules/rules.h"
#include "shell/shell.h"

namespace zm {

namespace {

// The play back has reached the key wait it was after (or the program tried to end).
struct Stop {};

// Nothing is shown, sounded or waited for; the first key the program waits for stops it.
class StopAtKeyWait : public Backend {
 public:
  int OpenDisplay() override { return grOk; }
  void CloseDisplay() override {}
  void Present(const Screen&) override {}
  bool KeyWaiting() override { return false; }
  KeyCode ReadKey() override { throw Stop{}; }
  void SleepMs(uint32_t, bool) override {}
  void Speaker(uint32_t) override {}
  uint64_t ClockSeed() override { return 0; }
  void WriteConsoleLine(std::string_view) override {}
  std::string ReadConsoleLine() override { return {}; }
  [[noreturn]] void Exit(int) override { throw Stop{}; }
};

// Counts the keys read before each of the human's rolls.
class RollCounter : public GameObserver {
 public:
  explicit RollCounter(std::size_t keys) : keys_(keys) {}
  void OnRoll(const GameState& g, uint8_t, uint8_t) override {
    if (g.CurrentPlayer == kHuman) turns.push_back(keys_ - ReplayLeft());
  }
  std::vector<std::size_t> turns;

 private:
  std::size_t keys_;
};

// Plays the first `keys` keys of `kept` on a scratch screen and on, until the program waits
// for a key after them (true) or the game ends (false). `at_last` is given the game as the
// last of the keys is read.
bool PlayBack(const KeptGame& kept, std::size_t keys, GameObserver& watcher, Screen* screen,
              const std::function<void(const GameState&)>& at_last = {}) {
  const Language language = TextLanguage();
  ScopedGraphics graphics;
  StopAtKeyWait backend;
  SetBackend(&backend);
  Table t;
  t.observer = &watcher;
  t.level = kept.level;
  SetTextLanguage(kept.language);
  bool waited = false;
  try {
    StartGraphics();
    t.random = Random(kept.random);
    NewGame(t.state);
    SetUpScreen(t.screen);
    ShowOpening(t);
    ResetKeyboard();
    ReplayKeys({kept.keys.begin(), kept.keys.begin() + static_cast<std::ptrdiff_t>(keys)}, [&] {
      if (at_last) at_last(t.state);
    });
    while (PlayRound(t) == TurnResult::kGoesOn) {
    }
  } catch (const Stop&) {
    waited = ReplayLeft() == 0;
  }
  if (waited && screen != nullptr) *screen = TheScreen();
  ResetKeyboard();
  SetTextLanguage(language);
  return waited;
}

}  // namespace

std::optional<std::vector<std::size_t>> HumanTurnKeys(const KeptGame& kept, std::string& error) {
  RollCounter counter(kept.keys.size());
  bool same = kept.keys.empty();
  const bool waited = PlayBack(kept, kept.keys.size(), counter, nullptr, [&](const GameState& g) {
    // The check the game wrote as it read its last key.
    same = GameCheck(g) == kept.check;
  });
  if (!same) {
    error = "the kept game does not play back to the game that was kept";
    return std::nullopt;
  }
  if (waited) {
    error = "the kept game does not play to its end";
    return std::nullopt;
  }
  return counter.turns;
}

std::optional<Screen> ScreenAfterKeys(const KeptGame& kept, std::size_t keys, std::string& error) {
  if (keys > kept.keys.size()) {
    error = "the game has fewer keys";
    return std::nullopt;
  }
  Screen screen;
  if (!PlayBack(kept, keys, GameObserver::Silent(), &screen)) {
    error = "the game ends before it waits for a key";
    return std::nullopt;
  }
  return screen;
}

}  // namespace zm
