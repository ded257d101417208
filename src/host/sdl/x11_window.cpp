#include "host/sdl/x11_window.h"

// Kept apart from the rest of the backend: Xlib's headers define macros (None, Bool, Status)
// that would leak into everything else.
#include <SDL.h>
#include <SDL_syswm.h>

#if !defined(ZEMMAT_XLIB) || !defined(SDL_VIDEO_DRIVER_X11)

namespace zm {

// Built without Xlib, or with an SDL that has no X11: there is never an X window.
struct X11Window::Impl {};
X11Window::X11Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
X11Window::~X11Window() = default;
std::unique_ptr<X11Window> X11Window::Of(SDL_Window*) { return nullptr; }
void X11Window::SurviveVanishedWindows() {}
bool X11Window::Size(int*, int*) const { return false; }
uint32_t* X11Window::Canvas(int, int) { return nullptr; }
void X11Window::Put(const uint32_t*, int, int, int, int, int, int) const {}

}  // namespace zm

#else

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cstring>

namespace zm {

namespace {

// Set by the error handler below while a shared memory segment is being attached: a server on
// another machine refuses it, and Xlib's own handler would end the program.
bool g_attach_failed = false;
int NoteAttachError(Display*, XErrorEvent*) {
  g_attach_failed = true;
  return 0;
}

XErrorHandler g_xlib_handler = nullptr;
int SkipVanishedWindow(Display* display, XErrorEvent* e) {
  if (e->error_code == BadWindow) return 0;
  return g_xlib_handler != nullptr ? g_xlib_handler(display, e) : 0;
}

}  // namespace

struct X11Window::Impl {
  Display* display;
  Window window;
  Visual* visual;
  int depth;
  GC gc;  // the screen's default one: nothing of ours to free when the window goes
  bool try_shm;

  // The picture's copy in memory shared with the server, as large as the window.
  XShmSegmentInfo shm{};
  XImage* image = nullptr;

  ~Impl() {
    // Only our side: the display may be closed by now. The segment is already marked for
    // removal, so it goes once the server lets go of it too.
    if (image != nullptr) Release(false);
  }

  void Release(bool detach) {
    if (detach) XShmDetach(display, &shm);
    image->data = nullptr;  // shared memory, not Xlib's to free
    XDestroyImage(image);
    shmdt(shm.shmaddr);
    image = nullptr;
  }

  // A shared image of w x h, or false when the server cannot share memory with us.
  bool SharedImage(int w, int h) {
    if (image != nullptr && image->width == w && image->height == h) return true;
    if (image != nullptr) Release(true);  // a smaller window gives the memory back at once
    if (!try_shm) return false;
    image = XShmCreateImage(display, visual, depth, ZPixmap, nullptr, &shm, w, h);
    if (image == nullptr) return try_shm = false;
    shm.shmid =
        shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * h, IPC_CREAT | 0600);
    shm.shmaddr = shm.shmid < 0 ? reinterpret_cast<char*>(-1)
                                : static_cast<char*>(shmat(shm.shmid, nullptr, 0));
    if (shm.shmaddr == reinterpret_cast<char*>(-1)) {
      if (shm.shmid >= 0) shmctl(shm.shmid, IPC_RMID, nullptr);
      XDestroyImage(image);
      image = nullptr;
      return try_shm = false;
    }
    image->data = shm.shmaddr;
    shm.readOnly = True;
    g_attach_failed = false;
    XErrorHandler previous = XSetErrorHandler(NoteAttachError);
    const bool attached = XShmAttach(display, &shm) != 0;
    XSync(display, False);  // once per size: the attach has to be known to have worked
    XSetErrorHandler(previous);
    shmctl(shm.shmid, IPC_RMID, nullptr);  // freed when both sides let go
    if (!attached || g_attach_failed) {
      Release(false);
      return try_shm = false;
    }
    return true;
  }
};

X11Window::X11Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
X11Window::~X11Window() = default;

void X11Window::SurviveVanishedWindows() {
  XErrorHandler previous = XSetErrorHandler(SkipVanishedWindow);
  if (previous != SkipVanishedWindow) g_xlib_handler = previous;
}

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
  // The server must store such a depth in 32-bit pixels too.
  XImage* probe = XCreateImage(display, a.visual, a.depth, ZPixmap, 0, nullptr, 1, 1, 32, 4);
  if (probe == nullptr) return nullptr;
  const bool words = probe->bits_per_pixel == 32;
  XDestroyImage(probe);
  if (!words) return nullptr;
  return std::unique_ptr<X11Window>(new X11Window(std::unique_ptr<Impl>(
      new Impl{display, info.info.x11.window, a.visual, a.depth, DefaultGCOfScreen(a.screen),
               XShmQueryExtension(display) == True})));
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

uint32_t* X11Window::Canvas(int w, int h) {
  Impl& m = *impl_;
  // Rows as long as the picture's, which 32-bit pixels always give, but Xlib decides.
  if (w <= 0 || h <= 0 || !m.SharedImage(w, h) || m.image->bytes_per_line != w * 4) {
    return nullptr;
  }
  return reinterpret_cast<uint32_t*>(m.image->data);
}

void X11Window::Put(const uint32_t* pixels, int width, int height, int x, int y, int w,
                    int h) const {
  Impl& m = *impl_;
  if (m.SharedImage(width, height)) {
    // The server reads the shared copy whenever it gets to the request, and we do not wait for
    // it: should it read late, it finds pixels newer than the ones it was sent for, and those
    // are sent too, after they are written. So the window always ends at the last picture.
    char* dst = m.image->data + static_cast<size_t>(y) * m.image->bytes_per_line + x * 4;
    for (int row = 0; row < h && pixels != reinterpret_cast<uint32_t*>(m.image->data); ++row) {
      std::memcpy(dst + static_cast<size_t>(row) * m.image->bytes_per_line,
                  pixels + static_cast<size_t>(y + row) * width + x, static_cast<size_t>(w) * 4);
    }
    XShmPutImage(m.display, m.window, m.gc, m.image, x, y, x, y, w, h, False);
  } else {
    // Through the connection instead: Xlib copies the pixels into its requests, so the image
    // only describes our buffer.
    XImage* image = XCreateImage(m.display, m.visual, m.depth, ZPixmap, 0,
                                 reinterpret_cast<char*>(const_cast<uint32_t*>(pixels)), width,
                                 height, 32, width * 4);
    if (image == nullptr) return;
    image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    XPutImage(m.display, m.window, m.gc, image, x, y, x, y, w, h);
    image->data = nullptr;  // ours, not Xlib's to free
    XDestroyImage(image);
  }
  XFlush(m.display);
}

}  // namespace zm

#endif
