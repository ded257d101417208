#include "rules/observer.h"

namespace zm {

GameObserver& GameObserver::Silent() {
  // Holds nothing: one serves every game.
  static GameObserver silent;
  return silent;
}

}  // namespace zm
