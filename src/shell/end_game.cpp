// Placeholder until the game end arrives.
#include "platform/graph.h"
#include "platform/system.h"
#include "shell/shell.h"

namespace zm {

void EndGame() {
  StopGraphics();
  ExitProcess(0);
}

}  // namespace zm
