// First cut of the SDL backend: a window with nearest-neighbour scaling and the arrow keys.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <iostream>

#include "platform/cp866.h"
#include "platform/graph.h"

namespace zm {

struct SdlBackend::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  std::deque<KeyCode> keys;
  const Screen* last = nullptr;

  void Handle(const SDL_Event& e) {
    if (e.type == SDL_QUIT) {
      SDL_Quit();
      std::exit(0);
    }
    if (e.type != SDL_KEYDOWN) return;
    KeyCode k = 0;
    switch (e.key.keysym.scancode) {
      case SDL_SCANCODE_ESCAPE:
        k = 27;
        break;
      case SDL_SCANCODE_SPACE:
        k = 32;
        break;
      case SDL_SCANCODE_TAB:
        k = 9;
        break;
      case SDL_SCANCODE_RETURN:
        k = 13;
        break;
      case SDL_SCANCODE_F1:
        k = kExtendedKey | scan::kF1;
        break;
      case SDL_SCANCODE_F9:
        k = kExtendedKey | scan::kF9;
        break;
      case SDL_SCANCODE_UP:
        k = kExtendedKey | scan::kUp;
        break;
      case SDL_SCANCODE_DOWN:
        k = kExtendedKey | scan::kDown;
        break;
      case SDL_SCANCODE_LEFT:
        k = kExtendedKey | scan::kLeft;
        break;
      case SDL_SCANCODE_RIGHT:
        k = kExtendedKey | scan::kRight;
        break;
      case SDL_SCANCODE_HOME:
        k = kExtendedKey | scan::kHome;
        break;
      case SDL_SCANCODE_END:
        k = kExtendedKey | scan::kEnd;
        break;
      default:
        break;
    }
    if (k != 0 && keys.size() < 15) keys.push_back(k);
  }
  void Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
  }
};

SdlBackend::SdlBackend() : impl_(std::make_unique<Impl>()) {}
SdlBackend::~SdlBackend() = default;

int SdlBackend::OpenDisplay() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return grNotDetected;
  impl_->window = SDL_CreateWindow("Zemmat", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280,
                                   960, SDL_WINDOW_RESIZABLE);
  if (impl_->window == nullptr) return grNotDetected;
  impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
  SDL_RenderSetLogicalSize(impl_->renderer, 640, 480);
  impl_->texture = SDL_CreateTexture(impl_->renderer, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
  return grOk;
}

void SdlBackend::CloseDisplay() {
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  impl_->window = nullptr;
}

void SdlBackend::Present(const Screen& screen) {
  impl_->last = &screen;
  static uint32_t argb[kScreenWidth * kScreenHeight];
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
    argb[i] = 0xFF000000u | kPalette[screen.pixels[i]];
  }
  SDL_UpdateTexture(impl_->texture, nullptr, argb, kScreenWidth * 4);
  SDL_RenderClear(impl_->renderer);
  SDL_RenderCopy(impl_->renderer, impl_->texture, nullptr, nullptr);
  SDL_RenderPresent(impl_->renderer);
}

bool SdlBackend::KeyWaiting() {
  impl_->Pump();
  return !impl_->keys.empty();
}

KeyCode SdlBackend::ReadKey() {
  while (impl_->keys.empty()) {
    SDL_Event e;
    if (SDL_WaitEvent(&e)) impl_->Handle(e);
  }
  const KeyCode k = impl_->keys.front();
  impl_->keys.pop_front();
  return k;
}

uint64_t SdlBackend::NowMs() { return SDL_GetTicks64(); }
void SdlBackend::SleepMs(uint32_t ms) { SDL_Delay(ms); }
void SdlBackend::Speaker(uint32_t) {}
uint64_t SdlBackend::ClockSeed() {
  return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}
void SdlBackend::WriteConsoleLine(std::string_view cp866) {
  std::cout << Cp866ToUtf8(cp866) << std::endl;
}
std::string SdlBackend::ReadConsoleLine() {
  std::string line;
  std::getline(std::cin, line);
  return line;
}
void SdlBackend::Exit(int code) {
  SDL_Quit();
  std::exit(code);
}

}  // namespace zm
