// Starts the game and reports, from outside it, how long after the start its window was
// mapped and when its first picture stood in the window: the first time a row across the
// middle of the window holds a pixel that is not black. The game keeps running; its process
// id is printed so the caller can go on measuring it and end it. With --title, the program
// watched is another one whose window has that title (the bare SDL yardstick).
//   first_frame [--title TITLE] PROGRAM [ARGS...]
// Prints "pid N", "window_ms T", "first_frame_ms T" and "cpu_ms T" (the CPU time the game had
// used by then, all threads), or fails after 10 s.
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

// User and system time of process `pid` so far, in milliseconds.
static double CpuMs(pid_t pid) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
  FILE* f = fopen(path, "r");
  if (!f) return -1;
  char buf[1024];
  const size_t n = fread(buf, 1, sizeof buf - 1, f);
  fclose(f);
  buf[n] = 0;
  // Fields after the command name, which ends with the last ')': state is field 3, utime 14.
  const char* p = strrchr(buf, ')');
  if (!p) return -1;
  unsigned long utime = 0, stime = 0;
  if (sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2) {
    return -1;
  }
  return (utime + stime) * 1000.0 / sysconf(_SC_CLK_TCK);
}

static double NowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The window may go away or change between two requests; such errors only mean "not yet".
static int IgnoreErrors(Display* d, XErrorEvent* e) {
  (void)d;
  (void)e;
  return 0;
}

static const char* title = "Zemmat";

static Window FindGameWindow(Display* d) {
  Window root_ret, parent, *children = NULL;
  unsigned n = 0;
  Window found = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root_ret, &parent, &children, &n)) return 0;
  for (unsigned i = 0; i < n && !found; ++i) {
    char* name = NULL;
    if (XFetchName(d, children[i], &name) && name) {
      if (strcmp(name, title) == 0) found = children[i];
      XFree(name);
    }
  }
  if (children) XFree(children);
  return found;
}

// True when the middle row of the window holds a pixel that is not black.
static int ShowsPicture(Display* d, Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable || a.width <= 0) return 0;
  XImage* img = XGetImage(d, w, 0, a.height / 2, (unsigned)a.width, 1, AllPlanes, ZPixmap);
  if (!img) return 0;
  int lit = 0;
  for (int x = 0; x < a.width && !lit; ++x) lit = (XGetPixel(img, x, 0) & 0xFFFFFF) != 0;
  XDestroyImage(img);
  return lit;
}

int main(int argc, char** argv) {
  if (argc >= 3 && strcmp(argv[1], "--title") == 0) {
    title = argv[2];
    argv += 2;
    argc -= 2;
  }
  if (argc < 2) {
    fprintf(stderr, "usage: first_frame [--title TITLE] PROGRAM [ARGS...]\n");
    return 2;
  }
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "first_frame: no X display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreErrors);

  const double start = NowMs();
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execv(argv[1], argv + 1);
    _exit(127);
  }
  double window_ms = -1;
  Window w = 0;
  const struct timespec tick = {0, 1000000};  // 1 ms between looks
  while (NowMs() - start < 10000) {
    if (!w) w = FindGameWindow(d);
    if (w) {
      XWindowAttributes a;
      if (window_ms < 0 && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) {
        window_ms = NowMs() - start;
      }
      if (ShowsPicture(d, w)) {
        const double shown = NowMs() - start;
        printf("pid %d\nwindow_ms %.1f\nfirst_frame_ms %.1f\ncpu_ms %.0f\n", (int)pid, window_ms,
               shown, CpuMs(pid));
        return 0;
      }
    }
    nanosleep(&tick, NULL);
  }
  fprintf(stderr, "first_frame: no picture within 10 s\n");
  printf("pid %d\n", (int)pid);
  return 1;
}
