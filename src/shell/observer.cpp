/*
 * Keeps one global observer, never null: passing null brings back the default one.
 */
#include "shell/observer.h"

namespace zm {

namespace {
GameObserver g_silent;
GameObserver* g_observer = &g_silent;
}  // namespace

void SetObserver(GameObserver* observer) { g_observer = observer ? observer : &g_silent; }
GameObserver& Observer() { return *g_observer; }

}  // namespace zm
