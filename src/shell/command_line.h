#pragma once

// The few options a modern system expects of a program. The game itself takes no command
// line: with no arguments it runs as it always did.

#include <string>

#include "draw/table.h"
#include "platform/language.h"

namespace zm {

struct CommandLine {
  enum class Action { kPlay, kHelp, kVersion, kStats, kResetStats, kReview, kError };
  Action action = Action::kPlay;
  bool fullscreen = false;         // start in full screen
  bool mute = false;               // start with the speaker silent
  Level level = Level::kOriginal;  // --level: who plays the computer (F2 hints except at original)
  bool resume = false;             // --continue: bring back the game left unfinished
  // --palette clear: the sides apart in lightness too
  bool clear_palette = false;
  // Only when asked: the environment's locale is not read, so a plain run is the original.
  Language language = Language::kRussian;
  std::string error;  // for kError: one line saying what was wrong
};

// Reads the arguments in order; --help, --version, --stats, --reset-stats and --review win over
// anything
// after them, the first
// unknown option or stray argument over anything after it.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// Usage, keys and options, in English, ending with a newline.
std::string Usage();
// "zemmat VERSION" from the project version, ending with a newline.
std::string VersionText();

}  // namespace zm
