#pragma once

// A backend without window or sound device: the screen stays in memory, keys come from a
// script or a callback, a virtual clock advances instantly on a delay, every tone is recorded
// and Exit throws ProcessExit instead of ending the process.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/palette.h"
#include "platform/backend.h"

namespace zm {

// Thrown when the program wants a key that neither the script nor the key source can give.
struct ScriptEnd {};

struct Tone {
  uint64_t start_ms;
  uint32_t hz;
  uint64_t length_ms;
  bool operator==(const Tone&) const = default;
};

class HeadlessBackend : public Backend {
 public:
  // Keys handed out first, in order, to key tests and key reads.
  std::deque<KeyCode> keys;
  // Asked when `keys` is empty. `blocking` is true for a key read, false for a key test;
  // nullopt means "no key" (a key test then answers false, a key read throws ScriptEnd).
  // Without a source an empty script throws ScriptEnd at once.
  std::function<std::optional<KeyCode>(bool blocking)> key_source;

  int open_result = 0;  // what OpenDisplay answers
  uint64_t clock_seed = 1;
  std::deque<std::string> console_input;
  std::vector<std::string> console_output;
  std::optional<int> exit_code;
  bool display_open = false;
  int presents = 0;

  // Tones finished so far, plus the one sounding now, with its length up to now.
  std::vector<Tone> Tones() const;
  uint64_t now_ms = 0;

  int OpenDisplay() override;
  void CloseDisplay() override;
  void Present(const Screen& screen) override;
  bool KeyWaiting() override;
  KeyCode ReadKey() override;
  void SleepMs(uint32_t ms, bool /*after_present*/) override { now_ms += ms; }
  void Speaker(uint32_t hz) override;
  uint64_t ClockSeed() override { return clock_seed; }
  void WriteConsoleLine(std::string_view cp866) override;
  std::string ReadConsoleLine() override;
  [[noreturn]] void Exit(int code) override;

 private:
  std::optional<KeyCode> NextKey(bool blocking, bool consume);
  std::optional<KeyCode> peeked_;
  struct SpeakerChange {
    uint64_t at_ms;
    uint32_t hz;
  };
  std::vector<SpeakerChange> speaker_;
};

// Writes the screen as a 640 x 350 PNG in the EGA palette, or in `colours`; false on an I/O
// failure (closing the file included), with errno saying why.
bool WritePng(const Screen& screen, const std::string& path,
              const PaletteColours& colours = kPalette);
// The same for any picture of palette indexes, row after row; pixels of palette index
// `transparent` (if 0..15) are fully transparent.
bool WritePalettePng(const uint8_t* indexes, int width, int height, const std::string& path,
                     int transparent = -1, const PaletteColours& colours = kPalette);

}  // namespace zm
