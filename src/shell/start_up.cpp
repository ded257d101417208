#include <string>

#include "ai/ai.h"
#include "human/human.h"
#include "platform/cp866.h"
#include "platform/graph.h"
#include "platform/system.h"
#include "rules/game_state.h"
#include "shell/language.h"
#include "shell/observer.h"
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

void RunProgram() {
  StartGraphics();
  NewGame();
  for (;;) {
    ++Game.TurnNumber;  // unsigned 8-bit: 255 + 1 gives 0
    ComputerTurn();
    Observer().OnBoard();
    HumanTurn();
    Observer().OnBoard();
  }
}

}  // namespace zm
