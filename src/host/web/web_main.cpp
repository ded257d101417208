// The program in a web page. The page passes the values of its address's ?seed= and ?keys= as
// the arguments "seed=..." and "keys=...", read as the runner reads --seed and --keys, and the
// level, the language and the palette chosen on its start screen as "level=beginner" or
// "level=strong" (nothing for the original), "lang=en" or "lang=ru" and "palette=clear",
// "motion=reduce" where the player's system asks for less motion, and "continue" when the
// player chose to go on with the game the page kept (the page then passes no seed and no keys:
// the kept game has its own, and its level).
#include <emscripten.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ai/game_trace.h"
#include "ai/review.h"
#include "draw/table.h"
#include "host/key_names.h"
#include "host/web/announce.h"
#include "host/web/web_backend.h"
#include "host/web/web_storage.h"
#include "platform/graph.h"
#include "platform/language.h"
#include "platform/screen.h"
#include "shell/keep.h"
#include "shell/replay.h"
#include "shell/shell.h"
#include "shell/traces.h"

// clang-format off
EM_JS(void, JsWarn, (const char* text), { console.warn(UTF8ToString(text)); });
// clang-format on

namespace {

zm::WebBackend* g_backend = nullptr;
zm::WebStorage* g_storage = nullptr;

// The game last finished, for its review: its keys, and the keys read before each of the
// human's turns; no turns when its screens cannot be brought back.
struct Reviewed {
  zm::KeptGame kept;
  std::vector<std::size_t> turns;
};
std::optional<Reviewed> g_reviewed;
zm::Screen g_review_screen;

// More keys than any whole game takes. A longer script would hold the page for hours.
constexpr std::size_t kMaxScriptKeys = 2000;

zm::WebOptions ReadArguments(int argc, char** argv, zm::Table& table, bool& resume) {
  zm::WebOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::string problem;
    if (arg.starts_with("level=")) {
      if (const auto level = zm::LevelNamed(arg.substr(6))) {
        table.level = *level;
      } else {
        problem =
            "level= wants beginner, original or strong, not '" + std::string(arg.substr(6)) + "'";
      }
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

// The review of the game last finished, as zemmat-sim --review --json gives it (NUL-ended
// UTF-8), or "" when there is none or it cannot be read (told on the console). Reads the game's
// keys too, for zm_review_turns and zm_review_screen.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zm_review_json() {
  static std::string json;
  json.clear();
  g_reviewed.reset();
  if (g_storage == nullptr) return json.c_str();
  std::string error;
  const std::optional<std::string> trace = zm::LatestTrace(*g_storage, error);
  if (!trace) {
    if (!error.empty()) JsWarn(("zemmat: the last game's trace cannot be read: " + error).c_str());
    return json.c_str();
  }
  json = zm::ReviewTraceJson(*trace, error);
  if (json.empty()) {
    JsWarn(("zemmat: the last game cannot be reviewed: " + error).c_str());
    return json.c_str();
  }
  // Its screens: the game kept beside the trace must be the same game, turn for turn.
  std::optional<zm::KeptGame> kept;
  if (const std::optional<std::string> text = g_storage->Load("last", error)) {
    kept = zm::ParseKeptGame(*text, error);
  }
  std::optional<std::vector<std::size_t>> turns;
  if (kept) turns = zm::HumanTurnKeys(*kept, error);
  const auto games = zm::ReadTrace(*trace, error);
  if (turns && games && games->size() == 1 && games->front().turns.size() == turns->size()) {
    g_reviewed = Reviewed{std::move(*kept), std::move(*turns)};
  } else {
    JsWarn(("zemmat: the last game's screens cannot be shown" +
            (error.empty() ? std::string() : ": " + error))
               .c_str());
  }
  return json.c_str();
}

// How many of the reviewed game's turns zm_review_screen can show: all or none.
extern "C" EMSCRIPTEN_KEEPALIVE int zm_review_turns() {
  return g_reviewed ? static_cast<int>(g_reviewed->turns.size()) : 0;
}

// The screen of the reviewed game at the first key wait of the human's turn `turn` (from 0, in
// the review's order), 640 x 350 palette indexes, also shown on the canvas; null when it cannot
// be shown.
extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* zm_review_screen(int turn) {
  if (!g_reviewed || turn < 0 || static_cast<std::size_t>(turn) >= g_reviewed->turns.size()) {
    return nullptr;
  }
  std::string error;
  std::optional<zm::Screen> screen =
      zm::ScreenAfterKeys(g_reviewed->kept, g_reviewed->turns[std::size_t(turn)], error);
  if (!screen) {
    JsWarn(("zemmat: the turn cannot be shown: " + error).c_str());
    return nullptr;
  }
  g_review_screen = std::move(*screen);
  if (g_backend != nullptr) g_backend->ShowAtOnce(g_review_screen);
  return g_review_screen.pixels.data();
}

// The review closed: the canvas shows the game's own last screen again.
extern "C" EMSCRIPTEN_KEEPALIVE void zm_review_close() {
  if (g_backend != nullptr) g_backend->ShowAtOnce(zm::TheScreen());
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
  g_storage = &storage;
  zm::RunProgram(table, {&storage, resume, true});
}
