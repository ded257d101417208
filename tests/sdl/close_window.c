/* Asks the window named argv[1] to close, as a window manager's close button does: a
   WM_DELETE_WINDOW message. Used by the window tests, where no window manager runs. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static Window Find(Display* d, Window w, const char* name) {
  char* title = NULL;
  if (XFetchName(d, w, &title) && title != NULL) {
    const int match = strcmp(title, name) == 0;
    XFree(title);
    if (match) return w;
  }
  Window root, parent, *children = NULL;
  unsigned int n = 0;
  Window found = 0;
  if (XQueryTree(d, w, &root, &parent, &children, &n)) {
    for (unsigned int i = 0; i < n && !found; ++i) found = Find(d, children[i], name);
    if (children) XFree(children);
  }
  return found;
}

/* Windows come and go while the tree is walked (a program that just ended, a window being
   torn down): an error about one that is gone only means it is not the one sought. */
static int g_failed = 0;
static int Ignore(Display* d, XErrorEvent* e) {
  (void)d;
  (void)e;
  g_failed = 1;
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  Display* d = XOpenDisplay(NULL);
  if (!d) return 2;
  XSetErrorHandler(Ignore);
  /* Tries again, for up to a minute, while the window is not there yet (a loaded X server may
     not have taken in the program's requests) or vanishes before the message reaches it. */
  for (int attempt = 0; attempt < 600; ++attempt) {
    if (attempt > 0) usleep(100000);
    g_failed = 0;
    const Window w = Find(d, DefaultRootWindow(d), argv[1]);
    if (!w) continue;
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    g_failed = 0;
    XSendEvent(d, w, False, NoEventMask, &e);
    XSync(d, False);
    if (!g_failed) {
      XCloseDisplay(d);
      return 0;
    }
  }
  fprintf(stderr, "no window named %s\n", argv[1]);
  XCloseDisplay(d);
  return 1;
}
