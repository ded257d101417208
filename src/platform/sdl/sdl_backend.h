#pragma once

// The backend for play: an SDL2 window showing the 640 x 350 screen at 4:3, the keyboard and
// the speaker as an audio square wave.

#include <memory>

#include "platform/backend.h"

namespace zm {

class SdlBackend : public Backend {
 public:
  SdlBackend();
  ~SdlBackend() override;

  int OpenDisplay() override;
  void CloseDisplay() override;
  void Present(const Screen& screen) override;
  bool KeyWaiting() override;
  KeyCode ReadKey() override;
  uint64_t NowMs() override;
  void SleepMs(uint32_t ms) override;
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
