// A game that opens and closes the help window 1,000 times and then ends with Esc must leave
// no leak behind: the saved picture under the window is taken and given back every time.
// Built with the sanitizers, LeakSanitizer checks the heap when the program ends.
#include <cstdio>

#include "draw/table.h"
#include "host/headless/headless_backend.h"
#include "platform/graph.h"
#include "platform/system.h"
#include "rules/game_state.h"
#include "shell/shell.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

constexpr int kOpenings = 1000;
constexpr zm::KeyCode kF1 = zm::kExtendedKey | zm::scan::kF1;
constexpr zm::KeyCode kEsc = 27;

}  // namespace

int main() {
  zm::HeadlessBackend backend;
  backend.clock_seed = 1;
  int keys_given = 0;
  int shown = 0;
  backend.key_source = [&](bool /*blocking*/) -> std::optional<zm::KeyCode> {
    const int n = keys_given++;
    if (n < 2) return ' ';  // through the title
    const int k = n - 2;
    if (k == 2 * kOpenings) return kEsc;
    if (k % 2 == 0) return kF1;
    // The key that closes the window: the window must be up, its red box at its corner.
    if (zm::TheScreen().At(12, 102) == 4) ++shown;
    return 'x';
  };
  zm::SetBackend(&backend);
  zm::ResetGraphics();
  zm::Table table;
  try {
    zm::RunProgram(table);
  } catch (const zm::ProcessExit& exit) {
    if (exit.code != 0) {
      std::fprintf(stderr, "FAIL: exit code %d\n", exit.code);
      return 1;
    }
  }
  if (shown != kOpenings) {
    std::fprintf(stderr, "FAIL: the help window was up %d times of %d\n", shown, kOpenings);
    return 1;
  }
#if defined(__SANITIZE_ADDRESS__)
  if (__lsan_do_recoverable_leak_check() != 0) {
    std::fprintf(stderr, "FAIL: leaks after %d help windows\n", kOpenings);
    return 1;
  }
#endif
  std::printf("help window opened %d times, no leaks\n", shown);
  return 0;
}
