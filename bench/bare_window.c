// The yardstick for the game's first frame and memory: the least an SDL2 program does to put a
// picture in a window the way the game does (the window's own framebuffer, no renderer), at the
// size the game picks, filled with one colour, and to sound the way the game does (after the
// first picture, the audio subsystem and one device of the game's format, here playing
// silence). It then waits for events until it is ended.
//   bare_window
#include <SDL.h>
#include <string.h>

static void Silence(void* user, Uint8* stream, int len) {
  (void)user;
  memset(stream, 0, (size_t)len);
}

int main(void) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  // The game's window size: the largest 4:3 window in nine tenths of the usable desktop.
  SDL_Rect usable = {0, 0, 1024, 768};
  SDL_GetDisplayUsableBounds(0, &usable);
  int w = usable.w * 9 / 10;
  if (w > usable.h * 9 / 10 * 4 / 3) w = usable.h * 9 / 10 * 4 / 3;
  SDL_Window* window = SDL_CreateWindow("Bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                        w * 3 / 4, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window == NULL) return 1;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == NULL) return 1;
  SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 0, 0, 170));
  SDL_UpdateWindowSurface(window);
  // The game's sound: 48 kHz, 16 bits, mono, 480 samples a buffer. Without a device (no sound
  // card, no server) the subsystem is shut again, as the game does.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = 48000;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 480;
    want.callback = Silence;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(NULL, 0, &want, NULL, 0);
    if (device != 0) {
      SDL_PauseAudioDevice(device, 0);
    } else {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }
  SDL_Event e;
  while (SDL_WaitEvent(&e)) {
    if (e.type == SDL_QUIT) break;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
      SDL_UpdateWindowSurface(window);
    }
  }
  SDL_Quit();
  return 0;
}
