#include <string>

#include "draw/draw.h"
#include "platform/language.h"
#include "platform/storage.h"
#include "platform/system.h"
#include "rules/rules.h"
#include "shell/keep.h"
#include "shell/traces.h"

namespace zm {

GameKeeper::GameKeeper(Table& t, Storage* storage) : t_(t), storage_(storage) {
  if (storage_ == nullptr) return;
  std::string error;
  claimed_ = storage_->Claim("game", error);
  // Told once the run knows whether it was asked to bring that game back.
  if (!claimed_) claim_error_ = error;
}

GameKeeper::~GameKeeper() {
  if (storage_ != nullptr) SetKeyListener(nullptr);
  // The table may outlive this keeper (a test, a tool): it must not keep watching through it.
  if (t_.observer == &trace_) t_.observer = trace_.next();
}

void GameKeeper::Fault(std::string_view what, const std::string& error) {
  if (told_) return;
  told_ = true;
  storage_->Tell(std::string(what) + ": " + error + "; play goes on");
}

bool GameKeeper::Resume() {
  if (storage_ == nullptr) return false;
  const std::string fresh = "; a new game starts";
  if (!claimed_) {
    storage_->Tell("the kept game cannot come back: " + claim_error_ +
                   "; a new game starts, and it is not kept");
    told_ = true;
    return false;
  }
  std::string error;
  const std::optional<std::string> text = storage_->Load("game", error);
  if (!error.empty()) {
    storage_->Tell("the kept game cannot be read: " + error + fresh);
    return false;
  }
  if (!text) {
    storage_->Tell("there is no unfinished game to continue" + fresh);
    return false;
  }
  std::string why;
  std::optional<KeptGame> kept = ParseKeptGame(*text, why);
  if (!kept) {
    storage_->Tell("the kept game cannot come back: " + why + fresh);
    storage_->Store("game.bad", *text, error);
    return false;
  }
  game_ = std::move(*kept);
  t_.level = game_.level;
  SetTextLanguage(game_.language);
  t_.random = Random(game_.random);
  NewGame(t_.state);
  SetUpScreen(t_.screen);
  ShowOpening(t_);
  ResetKeyboard();
  ReplayKeys(game_.keys, [this] {
    if (GameCheck(t_.state) != game_.check) {
      throw KeptGameBroken{"it does not play back to the game that was kept"};
    }
  });
  return true;
}

void GameKeeper::Broken(std::string_view why) {
  ResetKeyboard();
  if (storage_ == nullptr) return;
  storage_->Tell("the kept game cannot come back: " + std::string(why) + "; a new game starts");
  std::string error;
  if (claimed_) storage_->Store("game.bad", KeptGameText(game_), error);
  game_ = {};
}

void GameKeeper::Begin() {
  if (storage_ == nullptr) return;
  if (!claimed_ && !told_) {
    storage_->Tell("this game will not be kept: " + claim_error_);
    told_ = true;
  }
  if (keep_traces_) {
    // A game that came back plays again from its first key, so its trace is whole too.
    trace_.Start(
        t_.observer == &trace_ ? trace_.next() : t_.observer,
        "{\"event\":\"game\",\"game\":1,\"level\":\"" + std::string(LevelName(t_.level)) + "\"}\n");
    t_.observer = &trace_;
  }
  const bool resumed = !game_.keys.empty();
  if (!resumed) {
    game_ = {t_.level, TextLanguage(), t_.random.state(), {}, {}};
    Keep();
  }
  SetKeyListener([this](uint8_t key) { OnKey(key); });
}

void GameKeeper::OnKey(uint8_t key) {
  game_.keys.push_back(key);
  game_.check = GameCheck(t_.state);
  // The first half of an extended key: its scan code is read at once, with no wait between,
  // and a game kept between the two would come back waiting for half a key.
  if (key != 0) Keep();
}

void GameKeeper::Keep() {
  if (!claimed_) return;
  std::string error;
  if (!storage_->Store("game", KeptGameText(game_), error)) Fault("the game cannot be kept", error);
}

void GameKeeper::End(TurnResult how) {
  if (storage_ == nullptr) return;
  SetKeyListener(nullptr);
  std::string error;
  if (claimed_ && !storage_->Remove("game", error)) Fault("the ended game is still kept", error);
  const GameState& g = t_.state;
  // Given up at the first key wait of the game, nothing has been played.
  if (how == TurnResult::kQuit && g.TurnNumber == 1 && g.MoveIndex <= 1) return;
  const bool won = how == TurnResult::kGameOver && g.Remaining[kHuman] == 0;
  const Level level = t_.level;
  std::string why;
  const bool kept = storage_->Change(
      "record",
      [&](const std::optional<std::string>& old) -> std::optional<std::string> {
        Record record;
        if (old) {
          if (std::optional<Record> read = ParseRecord(*old, why)) {
            record = *read;
          } else {
            // Not thrown away: the player may want to mend it by hand.
            std::string ignored;
            storage_->Store("record.bad", *old, ignored);
          }
        }
        record.Add(level, won);
        return RecordText(record);
      },
      error);
  if (!why.empty()) {
    storage_->Tell("the record of results was damaged (" + why +
                   "); it is set aside as record.bad and a new one begun");
  }
  if (!kept) Fault("the result cannot be recorded", error);
  // The game's keys beside its trace bring back the screens it showed, for the review.
  if (keep_traces_ && how == TurnResult::kGameOver &&
      !storage_->Store("last", KeptGameText(game_), error)) {
    Fault("the finished game cannot be kept", error);
  }
  if (keep_traces_ && how == TurnResult::kGameOver &&
      !KeepTrace(*storage_, trace_.text() + trace::End(g, 1, std::nullopt), error)) {
    Fault("the game's trace cannot be kept", error);
  }
}

}  // namespace zm
