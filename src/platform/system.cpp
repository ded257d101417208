#include "platform/system.h"

#include <cstdlib>
#include <deque>

#include "platform/backend.h"
#include "platform/screen.h"

namespace zm {

namespace {

Backend* g_backend = nullptr;
uint64_t g_presented_version = ~uint64_t{0};
// Characters read ahead: the second of an extended key, those a pointer press stands for.
std::deque<uint8_t> g_pending;

}  // namespace

void SetBackend(Backend* backend) {
  g_backend = backend;
  g_presented_version = ~uint64_t{0};
  g_pending.clear();
}

Backend& TheBackend() {
  if (g_backend == nullptr) std::abort();  // a programming error: no backend installed
  return *g_backend;
}

bool PresentIfChanged() {
  const Screen& screen = TheScreen();
  if (screen.version == g_presented_version) return false;
  g_presented_version = screen.version;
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
  if (!g_pending.empty()) return true;
  PresentIfChanged();
  return TheBackend().KeyWaiting();
}

uint8_t ReadKey() { return ReadKey(PointerReader()); }

uint8_t ReadKey(const PointerReader& reader) {
  for (;;) {
    if (!g_pending.empty()) {
      const uint8_t c = g_pending.front();
      g_pending.pop_front();
      return c;
    }
    PresentIfChanged();
    const KeyCode key = TheBackend().ReadKey();
    if (key & kPointerKey) {
      if (!reader) return ' ';
      const std::vector<uint8_t> keys = reader(key);
      g_pending.insert(g_pending.end(), keys.begin(), keys.end());
    } else if (key & kExtendedKey) {
      g_pending.push_back(static_cast<uint8_t>(key & 0xFF));
      return 0;
    } else {
      return static_cast<uint8_t>(key);
    }
  }
}

void ResetKeyboard() { g_pending.clear(); }

uint64_t ClockSeed() { return TheBackend().ClockSeed(); }

void ConsoleWriteLine(std::string_view cp866) { TheBackend().WriteConsoleLine(cp866); }
std::string ConsoleReadLine() { return TheBackend().ReadConsoleLine(); }

void ExitProcess(int code) {
  TheBackend().Exit(code);
  std::abort();  // a backend whose Exit returned broke its promise
}

}  // namespace zm
