#include "host/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "host/key_table.h"
#include "host/pointer.h"
#include "host/presenter.h"
#include "host/sdl/sdl_speaker.h"
#include "host/sdl/x11_window.h"
#include "platform/cp866.h"
#include "platform/graph.h"

namespace zm {

namespace assets {
// The icon's 64-pixel picture from dist/icons, as a BMP, the one picture format SDL reads alone.
extern const unsigned char kWindowIconBmp[];
extern const unsigned long kWindowIconBmp_size;
}  // namespace assets

namespace {

// The keyboard buffer of the old machine held 15 keys; further presses were dropped.
constexpr size_t kKeyQueue = 15;
constexpr uint64_t kForever = UINT64_MAX;

// The largest 4:3 window that fits the usable desktop with a margin for the window frame.
void DesktopWindowSize(int& w, int& h) {
  SDL_Rect usable{0, 0, 1024, 768};
  SDL_GetDisplayUsableBounds(0, &usable);
  const int avail_w = usable.w * 9 / 10;
  const int avail_h = usable.h * 9 / 10;
  w = std::max(320, std::min(avail_w, avail_h * 4 / 3));
  h = w * 3 / 4;
}

// The desktop entry's name (io.github.zemmat.zemmat.desktop): docks and task bars find a
// window's launcher, and so its icon and name, by the window's class.
constexpr char kAppId[] = "io.github.zemmat.zemmat";

// Why there is no display, as one line ending in a newline. `driver` is the one SDL fell back
// on. A display named in the environment that could not be opened (its server gone, a stale
// ssh forwarding) is named back, since setting the variable again would not help.
std::string NoDisplayMessage(const char* driver) {
  std::string named;
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = SDL_getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    if (!named.empty()) named += " or ";
    named += std::string(variable) + "=" + value;
  }
  const std::string fallback =
      std::string("SDL found only its \"") + (driver ? driver : "") + "\" video driver";
  if (named.empty()) {
    return "zemmat: no display to show a window on (" + fallback +
           "); set DISPLAY or WAYLAND_DISPLAY, or name a driver in SDL_VIDEODRIVER\n";
  }
  return "zemmat: could not open the display " + named + " (" + fallback +
         "); is its server running, and may this user reach it?\n";
}

// Sets the window's icon from the picture built into the program.
void SetIcon(SDL_Window* window) {
  SDL_RWops* bmp =
      SDL_RWFromConstMem(assets::kWindowIconBmp, static_cast<int>(assets::kWindowIconBmp_size));
  if (SDL_Surface* icon = SDL_LoadBMP_RW(bmp, 1)) {
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  }
}

// With no display to reach (over ssh, on a text console), SDL falls back to video drivers that
// draw into memory only, and the game would run unseen for ever. Such a driver counts as a
// display only when the user asked for it by name.
bool DrawsNowhere() {
  const char* current = SDL_GetCurrentVideoDriver();
  if (current == nullptr) return true;
  const std::string_view driver = current;
  if (driver != "offscreen" && driver != "dummy") return false;
  const char* named = SDL_getenv("SDL_VIDEODRIVER");
  return named == nullptr || *named == '\0';
}

}  // namespace

struct SdlBackend::Impl : Presenter::Output {
  SdlOptions options;
  SDL_Window* window = nullptr;
  SdlSpeaker speaker;

  // The picture for the window; it keeps the last screen shown, to repaint on expose and
  // resize.
  Presenter presenter{*this};
  // On X11, the X window under ours (see x11_window.h), found for the window `x11_of`.
  std::unique_ptr<X11Window> x11;
  SDL_Window* x11_of = nullptr;
  // The window's size as last asked of the X server, after every window event and toggle.
  int window_w = 0, window_h = 0;
  // Sizes the scaler for the first window while start-up goes on; see OpenDisplay.
  std::jthread scaler_ready;
  // Where the picture of the present repaint goes; see Size.
  SDL_Surface* surface = nullptr;
  bool direct = false;

  std::deque<KeyCode> keys;

  [[noreturn]] void Quit(int code) {
    speaker.Finish();  // the last tone plays out; no audio thread runs while SDL is torn down
    if (window != nullptr) SDL_DestroyWindow(window);
    // No SDL_Quit: on X11 it hands errors back to Xlib's own handler before it closes its
    // connections, and a wake-up message of SDL's that found our window just gone would then
    // end the program with code 1. Ending the process closes them all the same.
    std::fflush(stdout);
    // No static destructors: nothing of ours needs them, and the game may be deep in a wait.
    std::_Exit(code);
  }

  void Handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        Quit(0);  // closing the window ends the game at once, whatever it was doing
      case SDL_WINDOWEVENT:
        HandleWindow(e.window);
        break;
      case SDL_KEYDOWN:
        HandleKey(e.key);
        break;
      case SDL_MOUSEBUTTONDOWN:
        ShowPointer();
        // The left button only, or a touch, which SDL sends as it.
        if (e.button.button == SDL_BUTTON_LEFT) HandlePress(e.button.x, e.button.y);
        break;
      case SDL_MOUSEMOTION:
        ShowPointer();
        break;
      default:
        break;
    }
  }

  void HandleWindow(const SDL_WindowEvent& w) {
    switch (w.event) {
      case SDL_WINDOWEVENT_CLOSE:
        Quit(0);
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_RESIZED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
        AskWindowSize();
        presenter.Repaint(true);
        break;
      default:
        break;
    }
  }

  void HandleKey(const SDL_KeyboardEvent& k) {
    const SDL_Scancode code = k.keysym.scancode;
    const bool enter = code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER;
    if (enter && (k.keysym.mod & KMOD_ALT) != 0) {
      if (!k.repeat) ToggleFullscreen();
      return;  // the window's key, not the game's
    }
    // By position like the game's keys, or by the letter where a layout moves it.
    const bool m = code == SDL_SCANCODE_M || k.keysym.sym == SDLK_m;
    if (m && (k.keysym.mod & KMOD_CTRL) != 0) {
      if (!k.repeat) speaker.SetMuted(!speaker.Muted());
      return;  // the window's key too
    }
    // Ctrl+Z gives the character a PC keyboard gives for it, which takes a move back.
    const bool z = code == SDL_SCANCODE_Z || k.keysym.sym == SDLK_z;
    if (z && (k.keysym.mod & KMOD_CTRL) != 0) {
      if (keys.size() < kKeyQueue) keys.push_back(26);
      return;
    }
    KeyModifiers mods;
    mods.shift = (k.keysym.mod & KMOD_SHIFT) != 0;
    mods.caps_lock = (k.keysym.mod & KMOD_CAPS) != 0;
    mods.num_lock = (k.keysym.mod & KMOD_NUM) != 0;
    const KeyCode key = TranslateKey(code, mods);
    if (key != 0 && keys.size() < kKeyQueue) {
      keys.push_back(key);
      // The pointer would cover the picture in full screen; it comes back when it moves.
      if (Fullscreen()) SDL_ShowCursor(SDL_DISABLE);
    }
  }

  // A press at (x, y) in the window's own units, which are not its pixels on a high-density
  // display: the picture is placed in pixels.
  void HandlePress(int x, int y) {
    if (scaler_ready.joinable()) scaler_ready.join();
    int units_w = 0, units_h = 0;
    SDL_GetWindowSize(window, &units_w, &units_h);
    const Scaler& picture = presenter.Picture();
    if (units_w <= 0 || units_h <= 0 || picture.Width() <= 0) return;
    const double px = (x + 0.5) * picture.Width() / units_w;
    const double py = (y + 0.5) * picture.Height() / units_h;
    if (keys.size() < kKeyQueue) keys.push_back(PointerKeyAt(picture.Rect(), px, py));
  }

  void ShowPointer() {
    if (SDL_ShowCursor(SDL_QUERY) != SDL_ENABLE) SDL_ShowCursor(SDL_ENABLE);
  }

  bool Fullscreen() const {
    return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                                    SDL_WINDOW_FULLSCREEN_DESKTOP;
  }

  void ToggleFullscreen() {
    if (window == nullptr) return;
    const bool full = Fullscreen();
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (full) ShowPointer();
    // Without a window manager nothing changes on the screen, whatever SDL now believes; with
    // one, the new size arrives later as a window event.
    AskWindowSize();
    presenter.Repaint(true);
  }

  // Finds the X window under ours, when there is one, and asks it for its size.
  void AskWindowSize() {
    if (x11_of != window) {
      x11 = X11Window::Of(window);
      x11_of = window;
    }
    if (x11 == nullptr || !x11->Size(&window_w, &window_h)) window_w = window_h = 0;
  }

  // The program's clock: the real one, held back after a delay that woke late by as much as
  // it was late (kMaxLagUs at most), so the tone after the delay is stamped where the delay
  // ended and a jingle keeps its lengths however late a loaded machine wakes the program. Under
  // a heavy load it keeps the real pace, no further behind; a key read ends any timing and
  // catches up.
  int64_t lag_us = 0;
  int64_t ProgramUs() const { return NowUs() - lag_us; }

  // Presenter::Output. The window is repainted at the size it really has, from a plain buffer
  // in memory: no renderer, no GPU, the same pixels on every machine.
  uint64_t Now() override { return static_cast<uint64_t>(ProgramUs() / 1000); }

  // One plain sleep holds back a present that comes sooner than a frame after the last. The
  // window's events wait for the key test or the wait that follows every present (see
  // PresentIfChanged's callers): taking them here as well cost a second look at the event
  // queue in every frame of the title.
  void PaceUntil(uint64_t ms) override {
    const uint64_t now = Now();
    if (now < ms) SDL_Delay(static_cast<Uint32>(ms - now));
  }

  // Sleeps until `ms` on the program's clock, handling window events.
  void Sleep(uint64_t ms) {
    const int64_t deadline_us = static_cast<int64_t>(ms) * 1000;
    const int64_t left_us = deadline_us - ProgramUs();
    if (left_us > 0) {
      // SDL's ticks count whole ms from a moment of their own: one more, so the wait never
      // ends before the deadline; the lag below absorbs the rest.
      WaitUntil(SDL_GetTicks64() + static_cast<uint64_t>((left_us + 999) / 1000) + 1, false);
    } else {
      WaitUntil(0, false);
    }
    lag_us = std::clamp<int64_t>(NowUs() - deadline_us, 0, kMaxLagUs);
  }

  void Size(int& w, int& h) override {
    if (scaler_ready.joinable()) scaler_ready.join();
    surface = nullptr;
    direct = false;
    if (window == nullptr) return;
    if (x11_of != window) AskWindowSize();
    w = window_w;
    h = window_h;
    direct = x11 != nullptr && options.draw_with_xlib && w > 0 && h > 0;
    if (!direct) surface = SDL_GetWindowSurface(window);
    // SDL's surface may be larger than the window (a switch to full screen that never
    // happened): the picture goes in its corner. Smaller only until the next resize event.
    if (surface == nullptr) {
      if (!direct) w = h = 0;
    } else if (w <= 0 || h <= 0 || w > surface->w || h > surface->h) {
      w = surface->w;
      h = surface->h;
    }
  }

  // On X11 the scaler draws straight into the memory shared with the server, the one copy of
  // the window's pixels the program holds.
  uint32_t* Canvas(int w, int h) override { return direct ? x11->Canvas(w, h) : nullptr; }

  void Copy(const Scaler& picture, Damage damage) override {
    if (direct) {
      x11->Put(picture.Data(), picture.Width(), picture.Height(), damage.x, damage.y, damage.w,
               damage.h);
      return;
    }
    CopyRect(picture, damage);
    const SDL_Rect rect{damage.x, damage.y, damage.w, damage.h};
    SDL_UpdateWindowSurfaceRects(window, &rect, 1);
  }

  void CopyRect(const Scaler& picture, Damage d) {
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    const int w = picture.Width();
    const uint32_t* src = picture.Data() + static_cast<size_t>(d.y) * w + d.x;
    uint8_t* dst = static_cast<uint8_t*>(surface->pixels) + d.y * surface->pitch +
                   d.x * surface->format->BytesPerPixel;
    const Uint32 format = surface->format->format;
    if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) {
      // The usual case: the same bytes in memory (the X server ignores the alpha byte).
      for (int y = 0; y < d.h; ++y) {
        std::memcpy(dst + y * surface->pitch, src + static_cast<size_t>(y) * w, d.w * 4);
      }
    } else {
      SDL_ConvertPixels(d.w, d.h, SDL_PIXELFORMAT_ARGB8888, src, w * 4, format, dst,
                        surface->pitch);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  }

  void Poll() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
    speaker.Update();
  }

  // Sleeps in the event queue until `deadline` (SDL ticks), or until a key is queued when
  // `until_key`, handling window events all the while. It wakes only for events, for the
  // speaker's opening and idle close, and at the deadline, so a game waiting for a key costs
  // no CPU.
  void WaitUntil(uint64_t deadline, bool until_key) {
    for (bool first = true;; first = false) {
      if (until_key && !keys.empty()) return;
      const uint64_t now = SDL_GetTicks64();
      if (now >= deadline) {
        if (first) Poll();  // waiting takes in the window's events; no wait still must
        return;
      }
      const uint64_t wake = std::min(deadline, speaker.IdleDeadlineMs());
      const int timeout =
          wake == kForever
              ? -1
              : static_cast<int>(std::min<uint64_t>(wake > now ? wake - now : 0, 1'000'000));
      SDL_Event e;
      if (SDL_WaitEventTimeout(&e, timeout)) {
        Handle(e);
        Poll();  // the rest of what came, without waking again
      } else {
        speaker.Update();
      }
    }
  }
};

SdlBackend::SdlBackend(SdlOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->options = options;
  impl_->speaker.SetMuted(options.mute);
  impl_->presenter.Picture().SetColours(Colours(options.palette));
}

SdlBackend::~SdlBackend() = default;

int SdlBackend::OpenDisplay() {
  // We scale in our own code and only copy the result, so ask for the plain window
  // framebuffer rather than an accelerated one.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Keys are read by position, never as text, so no compose table (the sequences that make
  // accented letters) is needed; left to itself the X library parses the locale's whole
  // table, thousands of lines, before the window can open. A table the user chose is kept.
  SDL_setenv("XCOMPOSEFILE", "/dev/null", 0);
  // A class the user set stays theirs.
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", kAppId, 0);
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", kAppId, 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "zemmat: %s\n", SDL_GetError());
    return grNotDetected;
  }
  X11Window::SurviveVanishedWindows();
  if (DrawsNowhere()) {
    std::fputs(NoDisplayMessage(SDL_GetCurrentVideoDriver()).c_str(), stderr);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return grNotDetected;
  }
  int w = impl_->options.window_width, h = impl_->options.window_height;
  if (w <= 0 || h <= 0) DesktopWindowSize(w, h);
  const Uint32 full = impl_->options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
  impl_->window = SDL_CreateWindow("Zemmat", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | full);
  if (impl_->window == nullptr) {
    std::fprintf(stderr, "zemmat: %s\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return grNotDetected;
  }
  // The first picture needs the window's pixels, several MB, and touching fresh memory is most
  // of what they cost: the scaler clears them on a second thread while the game draws its first
  // screen; the first repaint waits for it. On X11 they are the memory shared with the server;
  // SDL's window surface, a second copy, is then never made. (Should the window have other
  // pixels than foreseen, on a high-density display, that repaint sizes the scaler again.)
  int pw = w, ph = h;
  SDL_DisplayMode desktop;
  if (full != 0 && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
    pw = desktop.w;
    ph = desktop.h;
  }
  impl_->AskWindowSize();
  const bool xlib = impl_->x11 != nullptr && impl_->options.draw_with_xlib;
  uint32_t* canvas = xlib ? impl_->x11->Canvas(pw, ph) : nullptr;
  impl_->scaler_ready = std::jthread([this, pw, ph, canvas] {
    impl_->presenter.Picture().Resize(pw, ph, PictureRectIn(pw, ph), canvas);
  });
  SetIcon(impl_->window);
  if (!xlib) {
    if (SDL_Surface* surface = SDL_GetWindowSurface(impl_->window)) {
      SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    }
  }
  SDL_SetWindowMinimumSize(impl_->window, 64, 48);
  // Keys are read by position; composed text would only add events nobody reads.
  SDL_StopTextInput();
  // Sound comes up at the first wait, after the first picture: its start (the sound server,
  // the device) need not hold up the window.
  impl_->speaker.OpenSoon();
  return grOk;
}

void SdlBackend::CloseDisplay() {
  if (impl_->scaler_ready.joinable()) impl_->scaler_ready.join();
  // The picture may be drawn in memory the window shares with the X server, which goes with
  // it; the last screen stays in the scaler for a window opened again.
  impl_->presenter.Picture().Resize(0, 0);
  impl_->x11.reset();
  impl_->x11_of = nullptr;
  if (impl_->window != nullptr) SDL_DestroyWindow(impl_->window);
  impl_->window = nullptr;
}

void SdlBackend::Present(const Screen& screen) { impl_->presenter.Present(screen); }

bool SdlBackend::KeyWaiting() {
  impl_->Poll();
  return !impl_->keys.empty();
}

KeyCode SdlBackend::ReadKey() {
  impl_->WaitUntil(kForever, true);
  impl_->lag_us = 0;
  const KeyCode key = impl_->keys.front();
  impl_->keys.pop_front();
  return key;
}

void SdlBackend::SleepMs(uint32_t ms, bool after_present) {
  impl_->Sleep(impl_->presenter.DelayStart(after_present) + ms);
}

void SdlBackend::Speaker(uint32_t hz) { impl_->speaker.Tone(hz, impl_->ProgramUs()); }

uint64_t SdlBackend::ClockSeed() {
  return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

void SdlBackend::WriteConsoleLine(std::string_view cp866) {
  const std::string line = Cp866ToUtf8(cp866) + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

std::string SdlBackend::ReadConsoleLine() {
  std::string line;
  std::getline(std::cin, line);  // at end of input: whatever was read, maybe nothing
  return line;
}

void SdlBackend::Exit(int code) { impl_->Quit(code); }

}  // namespace zm
