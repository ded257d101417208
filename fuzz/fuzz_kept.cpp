// libFuzzer target: the input is a kept game's text, handed to the program to continue as
// `zemmat --continue` would. Whatever the text, the program must bring the game back or start
// a new one, with one message either way, and never crash. When it came back, the record must
// be the rules' (the same board checks as the game target).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "draw/table.h"
#include "host/headless/headless_backend.h"
#include "platform/graph.h"
#include "platform/storage.h"
#include "platform/system.h"
#include "rules/game_state.h"
#include "shell/shell.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zm::ScopedGraphics graphics;
  zm::HeadlessBackend backend;
  backend.clock_seed = 1;
  // Keys for a new game's title, none at a key wait: the run ends at the first one.
  backend.key_source = [](bool blocking) -> std::optional<zm::KeyCode> {
    if (blocking) return std::nullopt;
    return ' ';
  };
  zm::SetBackend(&backend);
  zm::ResetGraphics();
  zm::ResetKeyboard();
  zm::MemoryStorage storage;
  storage.texts["game"] = std::string(reinterpret_cast<const char*>(data), size);
  zm::Table table;
  try {
    zm::RunProgram(table, {&storage, true});
  } catch (const zm::ScriptEnd&) {
  } catch (const zm::ProcessExit&) {
  }
  zm::SetBackend(nullptr);
  const std::string broken = zm::CheckBoardInvariants(table.state);
  if (storage.told.size() > 1 || !broken.empty() || zm::Replaying()) {
    std::fprintf(stderr, "told %zu messages; board: %s\n", storage.told.size(), broken.c_str());
    std::abort();
  }
  return 0;
}
