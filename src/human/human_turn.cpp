// Placeholder until the human's turn arrives: it waits for Esc.
#include "human/human.h"
#include "platform/graph.h"
#include "platform/system.h"

namespace zm {

void HumanTurn() {
  for (;;) {
    if (ReadKey() == 27) {
      CloseGraph();
      ExitProcess(0);
    }
  }
}

}  // namespace zm
