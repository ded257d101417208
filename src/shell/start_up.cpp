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

// The end of a turn: the next one when the game goes on, else the end of the program.
void AfterTurn(const Table& t, TurnResult result) {
  switch (result) {
    case TurnResult::kGoesOn:
      t.watcher().OnBoard(t.state);
      return;
    case TurnResult::kGameOver:
      EndGame(t);
    case TurnResult::kQuit:
      CloseGraph();
      ExitProcess(0);
  }
}

}  // namespace

void RunProgram(Table& t) {
  StartGraphics();
  // The only seeding of the run; the title animation already draws from the generator.
  t.random = Random(ClockSeed());
  NewGame(t.state);
  ShowNewGame(t);
  for (;;) {
    ++t.state.TurnNumber;  // unsigned 8-bit: 255 + 1 gives 0
    AfterTurn(t, ComputerTurn(t));
    AfterTurn(t, HumanTurn(t));
  }
}

}  // namespace zm
