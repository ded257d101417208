#pragma once

// The backend for play: an SDL2 window showing the 640 x 350 screen at 4:3, the keyboard by
// key position, and the speaker as a square wave on the sound device. Two keys belong to the
// window and never reach the game: Alt+Enter toggles full screen, Ctrl+M the sound.

#include <memory>

#include "host/palette.h"
#include "platform/backend.h"

namespace zm {

struct SdlOptions {
  // Window size in pixels; 0 x 0 picks the largest 4:3 window that fits the desktop.
  int window_width = 0;
  int window_height = 0;
  bool fullscreen = false;  // start in full screen (Alt+Enter still toggles)
  bool mute = false;        // start with the speaker silent (Ctrl+M still toggles)
  PaletteName palette = PaletteName::kOriginal;  // the colours the screen is shown in
  // On X11, pictures go to the window through Xlib, which needs no answer from the server;
  // false sends them through SDL's window surface, as on every other window system.
  bool draw_with_xlib = true;
};

class SdlBackend : public Backend {
 public:
  explicit SdlBackend(SdlOptions options = {});
  ~SdlBackend() override;

  int OpenDisplay() override;
  void CloseDisplay() override;
  void Present(const Screen& screen) override;
  bool KeyWaiting() override;
  KeyCode ReadKey() override;
  void SleepMs(uint32_t ms, bool after_present) override;
  void Speaker(uint32_t hz) override;
  uint64_t ClockSeed() override;
  void WriteConsoleLine(std::string_view cp866) override;
  std::string ReadConsoleLine() override;
  [[noreturn]] void Exit(int code) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zm
