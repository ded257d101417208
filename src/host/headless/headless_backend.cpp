/*
 * Stands in for the machine when the program runs without a display, keeping what it did in plain
 * fields. Key tests and key reads share NextKey, whose peeked_ slot holds a tested key until a
 * read takes it. Tones are worked out on request from speaker changes stamped with now_ms.
 */
#include "host/headless/headless_backend.h"

namespace zm {

int HeadlessBackend::OpenDisplay() {
  display_open = open_result == 0;
  return open_result;
}

void HeadlessBackend::CloseDisplay() { display_open = false; }

void HeadlessBackend::Present(const Screen&) { ++presents; }

std::optional<KeyCode> HeadlessBackend::NextKey(bool blocking, bool consume) {
  if (!peeked_) {
    if (!keys.empty()) {
      peeked_ = keys.front();
      keys.pop_front();
    } else if (key_source) {
      // A nullopt answer leaves peeked_ empty, so the next test or read asks the source again.
      peeked_ = key_source(blocking);
    } else {
      throw ScriptEnd{};
    }
  }
  std::optional<KeyCode> key = peeked_;
  if (consume) peeked_.reset();
  return key;
}

bool HeadlessBackend::KeyWaiting() { return NextKey(false, false).has_value(); }

KeyCode HeadlessBackend::ReadKey() {
  const std::optional<KeyCode> key = NextKey(true, true);
  if (!key) throw ScriptEnd{};
  return *key;
}

void HeadlessBackend::Speaker(uint32_t hz) { speaker_.push_back({now_ms, hz}); }

std::vector<Tone> HeadlessBackend::Tones() const {
  std::vector<Tone> tones;
  for (std::size_t i = 0; i < speaker_.size(); ++i) {
    if (speaker_[i].hz == 0) continue;
    // A tone lasts until the next change, silence included: 440 Hz at 100 and 0 at 150 give 50 ms.
    const uint64_t end = i + 1 < speaker_.size() ? speaker_[i + 1].at_ms : now_ms;
    tones.push_back({speaker_[i].at_ms, speaker_[i].hz, end - speaker_[i].at_ms});
  }
  return tones;
}

void HeadlessBackend::WriteConsoleLine(std::string_view cp866) {
  console_output.emplace_back(cp866);
}

std::string HeadlessBackend::ReadConsoleLine() {
  if (console_input.empty()) return {};
  std::string line = console_input.front();
  console_input.pop_front();
  return line;
}

void HeadlessBackend::Exit(int code) {
  exit_code = code;
  throw ProcessExit{code};
}

}  // namespace zm
