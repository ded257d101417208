#include "platform/sdl/x11_window.h"

// Kept apart from the rest of the backend: Xlib's headers define macros (None, Bool, Status)
// that would leak into everything else.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include <bit>

namespace zm {

struct X11Window::Impl {
  Display* display;
  Window window;
  Visual* visual;
  int depth;
  GC gc;  // the screen's default one: nothing of ours to free when the window goes
};

X11Window::X11Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
X11Window::~X11Window() = default;

std::unique_ptr<X11Window> X11Window::Of(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return nullptr;
  }
  Display* display = info.info.x11.display;
  XWindowAttributes a;
  if (XGetWindowAttributes(display, info.info.x11.window, &a) == 0) return nullptr;
  // Our pixels are 0xAARRGGBB words; only a visual with those masks takes them as they are
  // (SDL picks a direct-colour one where it can, with an identity colour map, and fills its own
  // surface with the same words), and the default GC only suits the screen's own depth.
  const Visual* v = a.visual;
  if ((v->c_class != TrueColor && v->c_class != DirectColor) || v->red_mask != 0xFF0000 ||
      v->green_mask != 0xFF00 || v->blue_mask != 0xFF || (a.depth != 24 && a.depth != 32) ||
      a.depth != DefaultDepthOfScreen(a.screen)) {
    return nullptr;
  }
  auto impl = std::make_unique<Impl>(
      Impl{display, info.info.x11.window, a.visual, a.depth, DefaultGCOfScreen(a.screen)});
  // The server must store such a depth in 32-bit pixels too.
  XImage* probe = XCreateImage(display, a.visual, a.depth, ZPixmap, 0, nullptr, 1, 1, 32, 4);
  if (probe == nullptr) return nullptr;
  const bool words = probe->bits_per_pixel == 32;
  XDestroyImage(probe);
  if (!words) return nullptr;
  return std::unique_ptr<X11Window>(new X11Window(std::move(impl)));
}

bool X11Window::Size(int* w, int* h) const {
  Window root;
  int x, y;
  unsigned width, height, border, depth;
  if (XGetGeometry(impl_->display, impl_->window, &root, &x, &y, &width, &height, &border,
                   &depth) == 0) {
    return false;
  }
  *w = static_cast<int>(width);
  *h = static_cast<int>(height);
  return true;
}

void X11Window::Put(const uint32_t* pixels, int width, int height, int x, int y, int w,
                    int h) const {
  // Xlib copies the pixels into its request buffer, so nothing is shared with the server and
  // nothing needs waiting for; the image only describes our buffer.
  XImage* image = XCreateImage(impl_->display, impl_->visual, impl_->depth, ZPixmap, 0,
                               reinterpret_cast<char*>(const_cast<uint32_t*>(pixels)), width,
                               height, 32, width * 4);
  if (image == nullptr) return;
  image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  XPutImage(impl_->display, impl_->window, impl_->gc, image, x, y, x, y, w, h);
  image->data = nullptr;  // ours, not Xlib's to free
  XDestroyImage(image);
  XFlush(impl_->display);
}

}  // namespace zm
