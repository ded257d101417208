#pragma once

// The seam between the game and the machine it runs on. Everything else of the platform layer
// (raster, fonts, the two-byte key codes, sound cues) is written once above it, so the SDL and
// headless backends cannot disagree.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/screen.h"

namespace zm {

// A key as a backend reports it: a character code 1..255, or kExtendedKey | scan code for a
// key that the keyboard sends as 0 followed by its scan code.
using KeyCode = uint16_t;
inline constexpr KeyCode kExtendedKey = 0x100;

// PC scan codes of the extended keys the game reads.
namespace scan {
inline constexpr uint8_t kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65,
                         kF8 = 66, kF9 = 67, kF10 = 68;
inline constexpr uint8_t kHome = 71, kUp = 72, kPageUp = 73, kLeft = 75, kCentre = 76, kRight = 77,
                         kEnd = 79, kDown = 80, kPageDown = 81, kInsert = 82, kDelete = 83;
}  // namespace scan

// Thrown by a backend's Exit where ending the process is not wanted (the headless backend), so
// a test or the runner sees the exit code. Nothing in the game catches it.
struct ProcessExit {
  int code;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Opens the display; returns grOk or a GraphResult failure code.
  virtual int OpenDisplay() = 0;
  virtual void CloseDisplay() = 0;

  // Shows the screen. Called while the program waits, and only when the screen changed.
  virtual void Present(const Screen& screen) = 0;

  // True when a key is queued. Never blocks; handles window events.
  virtual bool KeyWaiting() = 0;
  // The next queued key, waiting as long as it takes.
  virtual KeyCode ReadKey() = 0;

  // Milliseconds on a monotonic clock.
  virtual uint64_t NowMs() = 0;
  // Waits `ms` milliseconds, keeping the window responsive.
  virtual void SleepMs(uint32_t ms) = 0;

  // Starts a square tone of `hz` hertz, replacing the one sounding; 0 silences the speaker.
  virtual void Speaker(uint32_t hz) = 0;

  // A value from the clock to seed the random numbers with.
  virtual uint64_t ClockSeed() = 0;

  // The text console, used before the graphics start. Lines are in code page 866.
  virtual void WriteConsoleLine(std::string_view cp866) = 0;
  virtual std::string ReadConsoleLine() = 0;

  // Ends the program with `code`.
  [[noreturn]] virtual void Exit(int code) = 0;
};

// The backend everything goes through; set once at start-up (or by a test).
void SetBackend(Backend* backend);
Backend& TheBackend();

}  // namespace zm
