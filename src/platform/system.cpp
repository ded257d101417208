#include "platform/system.h"

#include <cstdlib>
#include <deque>
#include <utility>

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
  if (c.replaying) return false;
  const Screen& screen = c.screen;
  if (screen.version == c.presented_version) return false;
  c.presented_version = screen.version;
  TheBackend().Present(screen);
  return true;
}

void Sound(uint32_t hz) {
  graph_detail::Context& c = Ctx();
  if (c.replaying) {
    c.replay_tone = hz;
    return;
  }
  TheBackend().Speaker(hz);
}
void NoSound() { Sound(0); }

void Delay(uint32_t ms) {
  if (Ctx().replaying) return;
  const bool presented = PresentIfChanged();
  TheBackend().SleepMs(ms, presented);
}

bool KeyPressed() {
  const graph_detail::Context& c = Ctx();
  if (!c.pending.empty() || !c.replay.empty()) return true;
  PresentIfChanged();
  return TheBackend().KeyWaiting();
}

uint8_t ReadKey() { return ReadKey(PointerReader()); }

namespace {

uint8_t Heard(uint8_t key) {
  if (const auto& listener = Ctx().key_listener) listener(key);
  return key;
}

}  // namespace

uint8_t ReadKey(const PointerReader& reader) {
  graph_detail::Context& c = Ctx();
  std::deque<uint8_t>& pending = c.pending;
  for (;;) {
    if (!c.replay.empty()) {
      const uint8_t key = c.replay.front();
      c.replay.pop_front();
      if (c.replay.empty() && c.replay_at_last) std::exchange(c.replay_at_last, nullptr)();
      return key;
    }
    if (c.replaying) {
      c.replaying = false;
      if (c.replay_tone != 0) TheBackend().Speaker(c.replay_tone);
    }
    if (!pending.empty()) {
      const uint8_t key = pending.front();
      pending.pop_front();
      return Heard(key);
    }
    PresentIfChanged();
    const KeyCode key = TheBackend().ReadKey();
    if (key & kPointerKey) {
      if (!reader) return ' ';
      const std::vector<uint8_t> keys = reader(key);
      pending.insert(pending.end(), keys.begin(), keys.end());
    } else if (key & kExtendedKey) {
      pending.push_back(static_cast<uint8_t>(key & 0xFF));
      return Heard(0);
    } else {
      return Heard(static_cast<uint8_t>(key));
    }
  }
}

void ResetKeyboard() {
  graph_detail::Context& c = Ctx();
  c.pending.clear();
  c.replay.clear();
  c.replaying = false;
  c.replay_tone = 0;
  c.replay_at_last = nullptr;
}

void ReplayKeys(const std::vector<uint8_t>& keys, std::function<void()> at_last) {
  graph_detail::Context& c = Ctx();
  c.replay.insert(c.replay.end(), keys.begin(), keys.end());
  c.replaying = !c.replay.empty();
  c.replay_tone = 0;
  c.replay_at_last = c.replaying ? std::move(at_last) : nullptr;
}

bool Replaying() { return Ctx().replaying; }

std::size_t ReplayLeft() { return Ctx().replay.size(); }

void SetKeyListener(std::function<void(uint8_t)> listener) {
  Ctx().key_listener = std::move(listener);
}

uint64_t ClockSeed() { return TheBackend().ClockSeed(); }

void ConsoleWriteLine(std::string_view cp866) { TheBackend().WriteConsoleLine(cp866); }
std::string ConsoleReadLine() { return TheBackend().ReadConsoleLine(); }

void ExitProcess(int code) {
  TheBackend().Exit(code);
  std::abort();  // a backend whose Exit returned broke its promise
}

}  // namespace zm
