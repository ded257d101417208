// zemmat-sim: plays games headless, for replays, bug reports, analysis and speed.
#include <iostream>

#include "output.h"
#include "platform/graph.h"
#include "review_trace.h"
#include "sim.h"

namespace {

constexpr int kInvariantBroken = 1;
constexpr int kNotDone = 2;  // a refused command line, or an output that could not be written

constexpr const char* kUsage =
    "usage: zemmat-sim [--games N] [--seed S]\n"
    "                  [--human auto|random|greedy|engine|monkey|script]\n"
    "                  [--computer beginner|original|strong] [--keys \"K K ...\"]\n"
    "                  [--dice \"ab ab ...\"] [--max-rounds R]\n"
    "                  [--trace FILE|-] [--png FILE] [--lang en|ru]\n"
    "                  [--palette original|clear]\n"
    "       zemmat-sim --review TRACE [--json]\n"
    "       zemmat-sim --signature\n"
    "       zemmat-sim --help\n";

constexpr const char* kHelp =
    "\n"
    "Plays whole games headless and prints a summary line.\n"
    "  --games N       games to play, 1 to 100000000 (1)\n"
    "  --seed S        seed of the first game, 0 to 18446744073709551615 (from the clock);\n"
    "                  game g plays seed S + g - 1, modulo 2^64\n"
    "  --keys \"K ..\"   the first key presses of each game: esc tab space enter backspace "
    "f1..f10\n"
    "                  left right up down home end, or one printable character; tap:X,Y\n"
    "                  is a click or tap at (X, Y) of the 640 x 350 screen (0,0 top left)\n"
    "  --human MODE    who presses the keys after them, auto without --keys, script with\n"
    "                  them: auto (a random move among those Space accepts, one at a time),\n"
    "                  random (a random play among the turn's distinct whole plays), greedy\n"
    "                  (the original computer's own choice, played for your side), engine\n"
    "                  (the strong player), monkey (random keys of every kind) or script\n"
    "                  (the game stops)\n"
    "  --computer WHO  who plays the computer's side: beginner (a play drawn among the\n"
    "                  better ones), original (the game's own player) or strong (the engine;\n"
    "                  engine is the same) (original)\n"
    "  --dice \"ab ..\"  the first rolls of each game, two digits 1..6 each\n"
    "  --max-rounds R  stops a game after round R, 1 to 1000000 (1000)\n"
    "  --trace FILE    one JSON object per event; - for standard output, which then holds\n"
    "                  the trace only (the summary goes to standard error)\n"
    "  --png FILE      the screen as it stands when the last game stops\n"
    "  --lang LANG     the game's texts in English (en) or in Russian (ru, the default)\n"
    "  --palette P     the colours of the --png picture: original (the default) or clear,\n"
    "                  the sides apart in lightness for colour-blind eyes\n"
    "  --review TRACE  the review of each game of a trace (of this runner or of the game):\n"
    "                  for every turn of yours the dice, the moves played, the engine's best\n"
    "                  moves, your chance to win against the original computer before the\n"
    "                  roll, after the moves played and after the best ones, and the loss in\n"
    "                  points; points 1-24 along your route (1 your head, 13 the computer's\n"
    "                  head, 19-24 your home), off for a checker borne off\n"
    "  --json          the review as JSON instead of text (fields in src/ai/review.h)\n"
    "  --signature     the hashes of the traces of the fixed games, one line per player,\n"
    "                  and of every screen shown in fixed sets of games, one line per set\n"
    "Each option may be given once. Two outputs may not be the same file.\n"
    "\n"
    "exit codes: 0 done; 1 a board invariant broke; 2 the command line was refused, an output\n"
    "could not be written or a trace could not be reviewed (one line on standard error says\n"
    "which and why).\n";

// Closes an output; a failure is one line on standard error.
bool Closed(zm::sim::OutputFile& out) {
  const std::string reason = out.Close();
  if (reason.empty()) return true;
  std::cerr << "zemmat-sim: cannot write " << out.name() << ": " << reason << "\n";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  zm::ScopedGraphics graphics;
  std::string error;
  const auto options = zm::sim::ParseOptions({argv + 1, argv + argc}, error);
  if (!options) {
    std::cerr << "zemmat-sim: " << error << "\n" << kUsage;
    return kNotDone;
  }
  zm::sim::OutputFile out;
  out.Open("-");
  if (options->help) {
    out.stream() << kUsage << kHelp;
    return Closed(out) ? 0 : kNotDone;
  }
  if (options->signature) {
    std::string failure;
    if (!zm::sim::WriteSignatures(out.stream(), failure)) {
      std::cerr << "zemmat-sim: invariant broken: " << failure << "\n";
      return kInvariantBroken;
    }
    return Closed(out) ? 0 : kNotDone;
  }
  if (!options->review_path.empty()) {
    std::string text, error;
    if (!zm::sim::ReadSmallFile(options->review_path, text, error)) {
      std::cerr << "zemmat-sim: cannot read " << options->review_path << ": " << error << "\n";
      return kNotDone;
    }
    const std::string review = zm::sim::Review(text, options->json, error);
    if (review.empty()) {
      std::cerr << "zemmat-sim: " << options->review_path << ": " << error << "\n";
      return kNotDone;
    }
    out.stream() << review;
    return Closed(out) ? 0 : kNotDone;
  }
  if (const std::string refused = zm::sim::CheckOutputs(*options); !refused.empty()) {
    std::cerr << "zemmat-sim: " << refused << "\n";
    return kNotDone;
  }

  const bool trace_on_stdout = options->trace_path == "-";
  zm::sim::OutputFile trace_file;
  std::ostream* trace = nullptr;
  if (trace_on_stdout) {
    trace = &out.stream();
  } else if (!options->trace_path.empty()) {
    if (const std::string reason = trace_file.Open(options->trace_path); !reason.empty()) {
      std::cerr << "zemmat-sim: cannot write " << options->trace_path << ": " << reason << "\n";
      return kNotDone;
    }
    trace = &trace_file.stream();
  }
  const zm::sim::Summary summary = zm::sim::Run(*options, trace);
  bool written = trace_on_stdout || !trace || Closed(trace_file);
  if (!summary.png_error.empty()) {
    std::cerr << "zemmat-sim: cannot write " << options->png_path << ": " << summary.png_error
              << "\n";
    written = false;
  }
  if (!summary.failure.empty()) {
    std::cerr << "zemmat-sim: invariant broken: " << summary.failure << "\n";
  }
  (trace_on_stdout ? std::cerr : out.stream()) << zm::sim::SummaryLine(summary) << "\n";
  written = Closed(out) && written;
  if (!summary.failure.empty()) return kInvariantBroken;
  return written ? 0 : kNotDone;
}
