// Placeholder until the title animation arrives.
#include "draw/draw.h"

namespace zm {

void ShowTitle() {}

}  // namespace zm
