// The program in a web page. The page passes the values of its address's ?seed= and ?keys= as
// the arguments "seed=..." and "keys=...", read as the runner reads --seed and --keys, and the
// level, the language and the palette chosen on its start screen as "level=strong", "lang=en"
// or "lang=ru" and "palette=clear", "motion=reduce" where the player's system asks for less
// motion, and "continue" when the player chose to go on with the game the page kept (the page
// then passes no seed and no keys: the kept game has its own).
#include <emscripten.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "draw/table.h"
#include "host/key_names.h"
#include "host/web/announce.h"
#include "host/web/web_backend.h"
#include "host/web/web_storage.h"
#include "platform/graph.h"
#include "platform/language.h"
#include "platform/screen.h"
#include "shell/shell.h"

// clang-format off
EM_JS(void, JsWarn, (const char* text), { console.warn(UTF8ToString(text)); });
// clang-format on

namespace {

zm::WebBackend* g_backend = nullptr;

// More keys than any whole game takes. A longer script would hold the page for hours.
constexpr std::size_t kMaxScriptKeys = 2000;

zm::WebOptions ReadArguments(int argc, char** argv, zm::Table& table, bool& resume) {
  zm::WebOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::string problem;
    if (arg == "level=strong") {
      table.level = zm::Level::kStrong;
    } else if (arg == "palette=clear") {
      options.palette = zm::PaletteName::kClear;
    } else if (arg == "motion=reduce") {
      options.calm_title = true;
    } else if (arg == "continue") {
      resume = true;
    } else if (arg.starts_with("seed=")) {
      const std::string_view value = arg.substr(5);
      if (const auto seed = zm::ParseNumber(value, 0, UINT64_MAX)) {
        options.seed = *seed;
      } else {
        problem = "?seed= wants a whole number from 0 to " + std::to_string(UINT64_MAX) +
                  ", not '" + std::string(value) + "'";
      }
    } else if (arg.starts_with("lang=")) {
      if (const auto language = zm::LanguageNamed(arg.substr(5))) {
        zm::SetTextLanguage(*language);
      } else {
        problem = "lang= wants en or ru, not '" + std::string(arg.substr(5)) + "'";
      }
    } else if (arg.starts_with("keys=")) {
      std::string bad;
      if (auto keys = zm::ParseKeyNames(arg.substr(5), bad)) {
        if (keys->size() <= kMaxScriptKeys) {
          options.keys = std::move(*keys);
        } else {
          problem = "?keys= has " + std::to_string(keys->size()) + " keys, more than the " +
                    std::to_string(kMaxScriptKeys) + " a page replays";
        }
      } else {
        problem = "?keys= has an unknown key name '" + bad + "'";
      }
    }
    if (!problem.empty()) JsWarn(("zemmat: " + problem + "; ignored").c_str());
  }
  return options;
}

}  // namespace

// The palette indexes of the screen as the program drew it, 640 x 350 bytes row after row.
extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* zm_screen() { return zm::TheScreen().pixels.data(); }

// The page resized (or cleared) the canvas.
extern "C" EMSCRIPTEN_KEEPALIVE void zm_repaint() {
  if (g_backend != nullptr) g_backend->Repaint();
}

// A press of the pointer on the canvas, at (x, y) in its pixels.
extern "C" EMSCRIPTEN_KEEPALIVE void zm_pointer(double x, double y) {
  if (g_backend != nullptr) g_backend->OnPointer(x, y);
}

// A tap on the page: the player takes over from the address's keys.
extern "C" EMSCRIPTEN_KEEPALIVE void zm_end_script() {
  if (g_backend != nullptr) g_backend->EndScript();
}

int main(int argc, char** argv) {
  // Static like the backend: the page reads the screen through zm_screen while it is open,
  // and the game lives as long as the page, whose program never returns from its run.
  static zm::Graphics graphics;
  zm::SetGraphics(&graphics);
  static zm::Table table;
  static zm::Announcer announcer;
  table.observer = &announcer;
  bool resume = false;
  zm::WebOptions options = ReadArguments(argc, argv, table, resume);
  options.announcer = &announcer;
  static zm::WebBackend backend(std::move(options));
  g_backend = &backend;
  zm::SetBackend(&backend);
  static zm::WebStorage storage;
  zm::RunProgram(table, {&storage, resume});
}
