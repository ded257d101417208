// Placeholder until the help window arrives.
#include "human/human.h"

namespace zm {

void ShowHelp() {}

}  // namespace zm
