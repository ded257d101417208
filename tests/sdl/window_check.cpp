// A small program for the window tests: opens the real SDL window, shows a known picture drawn
// through the graph API, then waits the way the game does, as the first argument says:
//   picture PREFIX WxH...  window of the first size; for every size writes what a window of
//                     that size must show to PREFIX-WxH.ppm, then prints the code of each key
//                     read until Esc
//   key               waits for a key
//   delay             waits 60 s in a delay
//   poll              draws and tests for a key in a tight loop, as the title animation does
// A first argument --surface sends the pictures through SDL's window surface, as on window
// systems other than X11, instead of Xlib.
// It prints "ready" once the picture is on screen. Ending any wait other than by Esc is a
// failure (exit code 3): closing the window must end the program with 0 before that.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "host/sdl/sdl_backend.h"
#include "platform/graph.h"
#include "platform/system.h"
#include "support/scale.h"

namespace {

using namespace zm;

// Sixteen stripes of the palette, with one-pixel details that scaling must not lose.
void DrawPicture() {
  SetFillStyle(kSolidFill, 0);
  for (int c = 0; c < kColours; ++c) {
    SetFillStyle(kSolidFill, c);
    Bar(c * 40, 0, c * 40 + 39, kScreenHeight - 1);
  }
  SetColor(15);
  Line(0, 175, kScreenWidth - 1, 175);
  Line(333, 0, 333, kScreenHeight - 1);
  for (int i = 0; i < 30; ++i) PutPixel(600 + i, 10 + i, i & 1 ? 0 : 15);
}

bool WritePpm(const std::vector<uint32_t>& argb, int w, int h, const char* path) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << w << " " << h << "\n255\n";
  for (uint32_t p : argb) {
    const char rgb[3] = {char(p >> 16 & 0xFF), char(p >> 8 & 0xFF), char(p & 0xFF)};
    out.write(rgb, 3);
  }
  return bool(out);
}

void Ready() {
  std::puts("ready");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  SdlOptions options;
  if (argc > 1 && std::string(argv[1]) == "--surface") {
    options.draw_with_xlib = false;
    --argc;
    ++argv;
  }
  const std::string mode = argc > 1 ? argv[1] : "";
  options.window_width = 800;
  options.window_height = 600;
  if (mode == "picture") {
    if (argc < 4 ||
        std::sscanf(argv[3], "%dx%d", &options.window_width, &options.window_height) != 2) {
      return 2;
    }
  }
  SdlBackend backend(options);
  SetBackend(&backend);
  int driver = 0, graph_mode = 0;
  InitGraph(driver, graph_mode, "");
  if (GraphResult() != grOk) return 2;
  DrawPicture();
  PresentIfChanged();
  Delay(300);  // lets the window map and handles its first expose

  if (mode == "picture") {
    for (int i = 3; i < argc; ++i) {
      int w = 0, h = 0;
      std::sscanf(argv[i], "%dx%d", &w, &h);
      const std::string path = std::string(argv[2]) + "-" + argv[i] + ".ppm";
      if (!WritePpm(ScaleToWindow(TheScreen(), w, h), w, h, path.c_str())) return 2;
    }
    Ready();
    for (;;) {
      const int c = ReadKey();
      std::printf("%d\n", c);
      std::fflush(stdout);
      if (c == 27) ExitProcess(0);
    }
  }
  Ready();
  if (mode == "key") {
    ReadKey();
  } else if (mode == "delay") {
    Delay(60'000);
  } else if (mode == "poll") {
    for (int i = 0; !KeyPressed(); ++i) PutPixel(i % kScreenWidth, 300, i % 16);
  } else {
    return 2;
  }
  return 3;
}
