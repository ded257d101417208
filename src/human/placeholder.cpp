// Placeholder: the human player arrives with the screen and whole-game work. Until then the
// turn waits for Esc.
#include "human/human.h"
#include "platform/graph.h"
#include "platform/system.h"

namespace zm {

void MoveCursor(std::string_view) {}
void ClearCursorStrips() {}
void ShowHelp() {}

void HumanTurn() {
  for (;;) {
    if (ReadKey() == 27) {
      CloseGraph();
      ExitProcess(0);
    }
  }
}

}  // namespace zm
