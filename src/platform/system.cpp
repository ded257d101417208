#include "platform/system.h"

#include <cstdlib>
#include <deque>

#include "platform/backend.h"
#include "platform/graph_state.h"
#include "platform/screen.h"

namespace zm {

namespace {

using graph_detail::Ctx;

}  // namespace

void SetBackend(Backend* backend) {
  graph_detail::Context& c = Ctx();
  c.backend = backend;
  c.presented_version = ~uint64_t{0};
  c.pending.clear();
}

Backend& TheBackend() {
  Backend* backend = Ctx().backend;
  if (backend == nullptr) std::abort();  // a programming error: no backend installed
  return *backend;
}

bool PresentIfChanged() {
  graph_detail::Context& c = Ctx();
  const Screen& screen = c.screen;
  if (screen.version == c.presented_version) return false;
  c.presented_version = screen.version;
  TheBackend().Present(screen);
  return true;
}

void Sound(uint32_t hz) { TheBackend().Speaker(hz); }
void NoSound() { TheBackend().Speaker(0); }

void Delay(uint32_t ms) {
  const bool presented = PresentIfChanged();
  TheBackend().SleepMs(ms, presented);
}

bool KeyPressed() {
  if (!Ctx().pending.empty()) return true;
  PresentIfChanged();
  return TheBackend().KeyWaiting();
}

uint8_t ReadKey() { return ReadKey(PointerReader()); }

uint8_t ReadKey(const PointerReader& reader) {
  std::deque<uint8_t>& pending = Ctx().pending;
  for (;;) {
    if (!pending.empty()) {
      const uint8_t c = pending.front();
      pending.pop_front();
      return c;
    }
    PresentIfChanged();
    const KeyCode key = TheBackend().ReadKey();
    if (key & kPointerKey) {
      if (!reader) return ' ';
      const std::vector<uint8_t> keys = reader(key);
      pending.insert(pending.end(), keys.begin(), keys.end());
    } else if (key & kExtendedKey) {
      pending.push_back(static_cast<uint8_t>(key & 0xFF));
      return 0;
    } else {
      return static_cast<uint8_t>(key);
    }
  }
}

void ResetKeyboard() { Ctx().pending.clear(); }

uint64_t ClockSeed() { return TheBackend().ClockSeed(); }

void ConsoleWriteLine(std::string_view cp866) { TheBackend().WriteConsoleLine(cp866); }
std::string ConsoleReadLine() { return TheBackend().ReadConsoleLine(); }

void ExitProcess(int code) {
  TheBackend().Exit(code);
  std::abort();  // a backend whose Exit returned broke its promise
}

}  // namespace zm
