// Placeholder until the cursor arrives.
#include "human/human.h"

namespace zm {

void MoveCursor(std::string_view) {}
void ClearCursorStrips() {}

}  // namespace zm
