/*
 * Carries a game from opening the graphics to ending the process. RunProgram brings back the kept
 * game or sets up a new one, then repeats PlayRound until a turn reports something other than
 * kGoesOn, and passes that result to EndProgram, which does not return. The game state and the
 * generator travel in the one Table. A KeptGameBroken thrown on the way leads back to a new game.
 */
#include <string>

#include "ai/ai.h"
#include "draw/draw.h"
#include "draw/table.h"
#include "human/human.h"
#include "platform/cp866.h"
#include "platform/graph.h"
#include "platform/language.h"
#include "platform/system.h"
#include "rules/game_state.h"
#include "rules/observer.h"
#include "rules/rules.h"
#include "shell/keep.h"
#include "shell/shell.h"

namespace zm {

void StartGraphics() {
  int driver = 0;  // detect the adapter and take its highest mode
  int mode = 0;
  InitGraph(driver, mode, "");
  const int code = GraphResult();
  if (code == grOk) return;
  static constexpr auto kFailure = Cp866("Ошибка при загрузке графического драйвера: ");
  ConsoleWriteLine(InLanguage<std::string_view>(kFailure, "Error loading the graphics driver: "));
  ConsoleWriteLine(std::string(Cp866("====   ").view()) + GraphErrorMsg(code));
  ConsoleReadLine();
  ExitProcess(0);
}

void StopGraphics() { CloseGraph(); }

namespace {

void NewGameOnScreen(Table& t) {
  // The only seeding of the run; the title animation already draws from the generator.
  t.random = Random(ClockSeed());
  NewGame(t.state);
  ShowNewGame(t);
}

}  // namespace

void StartGame(Table& t) {
  StartGraphics();
  NewGameOnScreen(t);
}

TurnResult PlayRound(Table& t) {
  ++t.state.TurnNumber;  // unsigned 8-bit: 255 + 1 gives 0
  for (TurnResult (*turn)(Table&) : {ComputerTurn, HumanTurn}) {
    const TurnResult result = turn(t);
    // The round stops here: after the computer's turn ends the game the human gets none, and the
    // watcher is not called for that board.
    if (result != TurnResult::kGoesOn) return result;
    t.watcher().OnBoard(t.state);
  }
  return TurnResult::kGoesOn;
}

void EndProgram(const Table& t, TurnResult how) {
  if (how == TurnResult::kGameOver) EndGame(t);
  CloseGraph();
  ExitProcess(0);
}

void RunProgram(Table& t, const KeepOptions& keep) {
  GameKeeper keeper(t, keep.storage);
  if (keep.traces) keeper.KeepTraces();
  StartGraphics();
  bool resume = keep.resume;
  for (;;) {
    try {
      if (!(resume && keeper.Resume())) NewGameOnScreen(t);
      resume = false;
      keeper.Begin();
      for (;;) {
        const TurnResult result = PlayRound(t);
        if (result == TurnResult::kGoesOn) continue;
        // The game ended with kept keys still to be played back, so they do not fit it. Throwing
        // before keeper.End leaves this result unrecorded.
        if (Replaying()) throw KeptGameBroken{"it ends before its last key"};
        keeper.End(result);
        EndProgram(t, result);
      }
    } catch (const KeptGameBroken& broken) {
      // Nothing of the play back was shown: the new game starts on a fresh screen.
      keeper.Broken(broken.why);
      // A throw out of Resume skips the assignment in the try block; without this one the loop
      // would try the same broken game again.
      resume = false;
      ResetGraphics();
    }
  }
}

}  // namespace zm
