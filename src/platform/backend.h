#pragma once

// The seam between the game and the machine it runs on. Everything of the game's side
// (raster, fonts, the two-byte key codes, sound cues) is written once above it, so the hosts
// (a window, a web page, memory alone for tests and tools) cannot disagree.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/keys.h"
#include "platform/screen.h"

namespace zm {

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

  // Waits `ms` milliseconds, keeping the window responsive. `after_present` says the program
  // showed the screen for this very wait, with no other call between: the wait may then count
  // from the moment that present began, so the time spent showing the picture does not
  // lengthen a tone that sounds during the wait.
  virtual void SleepMs(uint32_t ms, bool after_present) = 0;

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

// The backend everything goes through; set once at start-up (or by a test). It is installed
// into the installed Graphics (graph.h), which keeps it: installing another Graphics brings
// that one's backend. Installing a backend, even the same again, makes the Graphics show its
// screen at the next wait and forget the characters it had read ahead.
void SetBackend(Backend* backend);
Backend& TheBackend();

}  // namespace zm
