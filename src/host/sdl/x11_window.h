#pragma once

// The X window under an SDL window, for two things SDL's window layer gets wrong or makes dear
// on X11:
// - the size. After a switch to full screen that no window manager carries out (a bare X
//   server), SDL takes the window to have the screen's size from then on; the server knows.
// - showing pixels. SDL's window surface waits for the server's answer after every update, a
//   second wake-up in every frame of an animation. Here the picture goes through memory shared
//   with the server too, but nothing waits (through the connection where nothing can be
//   shared, as with a server on another machine).
// Elsewhere (Wayland, and X visuals other than plain 24-bit colour) SDL's surface serves.

#include <cstdint>
#include <memory>

struct SDL_Window;

namespace zm {

class X11Window {
 public:
  // The X window of `window`, or null when there is none we can draw on directly.
  static std::unique_ptr<X11Window> Of(SDL_Window* window);
  // From now on an X error about a window that no longer exists is ignored instead of ending
  // the program, as Xlib's own handler would. SDL wakes its waiting thread with a message sent
  // over a second connection, which can reach our window just as it goes (at the end of the
  // program); nothing is lost by a message that finds no window.
  static void SurviveVanishedWindows();
  ~X11Window();

  // The window's size as the X server has it now (a round trip: not for every frame).
  bool Size(int* w, int* h) const;
  // The memory shared with the server for a picture of w x h (0xAARRGGBB, row after row), to
  // draw in directly, or null when the server shares none with us. It stays until Canvas is
  // asked for another size or the window goes.
  uint32_t* Canvas(int w, int h);
  // Shows the part x, y, w, h of `pixels` (0xAARRGGBB, width * height, the window's size) at
  // the same place in the window, and returns without waiting for the server. `pixels` may be
  // the Canvas of that size.
  void Put(const uint32_t* pixels, int width, int height, int x, int y, int w, int h) const;

 private:
  struct Impl;
  explicit X11Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace zm
