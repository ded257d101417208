/*
 * Turns the program's arguments into one CommandLine record and supplies the help and version
 * texts. Arguments are read left to right: a setting fills its field and reading goes on, while a
 * request for another action, or an error, ends it. Nothing is printed or carried out here, so the
 * caller has to act on the record's action. Bad input is an action too, with its message in the
 * error field.
 */
#include "shell/command_line.h"

#include <string_view>

#include "shell/keep.h"

namespace zm {

namespace {

// An argument as the error line quotes it: whole when short, else its start and "...", cut
// where no UTF-8 character is split, so a pasted file or a runaway expansion is not echoed
// back in full.
std::string Quoted(std::string_view arg) {
  // Counted in bytes, not characters, so Cyrillic text in UTF-8 reaches it after about 32 letters.
  constexpr std::size_t kLongest = 64;
  if (arg.size() <= kLongest) return "'" + std::string(arg) + "'";
  // Leaves room for the dots: at most 61 bytes of the argument and "..." make 64 between the
  // quotes. The loop looks at the first byte dropped; while that is a UTF-8 continuation byte, the
  // cut moves back. With a two-byte letter at bytes 60 and 61, the cut goes to 60 and the whole
  // letter is left out.
  std::size_t cut = kLongest - 3;
  while (cut > 0 && (static_cast<unsigned char>(arg[cut]) & 0xc0) == 0x80) --cut;
  return "'" + std::string(arg.substr(0, cut)) + "...'";
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine cl;
  // Starts at 1 because argv[0] is the program's name.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      cl.action = CommandLine::Action::kHelp;
    } else if (arg == "--version") {
      cl.action = CommandLine::Action::kVersion;
    } else if (arg == "--stats") {
      cl.action = CommandLine::Action::kStats;
    } else if (arg == "--reset-stats") {
      cl.action = CommandLine::Action::kResetStats;
    } else if (arg == "--review") {
      cl.action = CommandLine::Action::kReview;
    } else if (arg == "--continue") {
      // Settings leave the action alone, so they combine in any order, and a repeated one simply
      // sets its field again.
      cl.resume = true;
    } else if (arg == "--fullscreen") {
      cl.fullscreen = true;
    } else if (arg == "--mute") {
      cl.mute = true;
    } else if (arg == "--level") {
      // The next argument is taken as the value whatever it looks like: "--level --mute" reads
      // "--mute" as the level's name. The increment also keeps the loop from reading the value
      // again as an option. With nothing left, the value is empty.
      const std::string_view value = i + 1 < argc ? argv[++i] : "";
      if (const std::optional<Level> level = LevelNamed(value)) {
        cl.level = *level;
      } else {
        cl.action = CommandLine::Action::kError;
        cl.error = "--level wants beginner, original or strong, not " + Quoted(value);
      }
    } else if (arg == "--palette") {
      const std::string_view value = i + 1 < argc ? argv[++i] : "";
      // The names are matched exactly, case included. A missing value is empty, matches neither
      // and ends in the error below.
      if (value == "original" || value == "clear") {
        cl.clear_palette = value == "clear";
      } else {
        cl.action = CommandLine::Action::kError;
        cl.error = "--palette wants original or clear, not " + Quoted(value);
      }
    } else if (arg == "--lang" || arg.starts_with("--lang=")) {
      std::string_view code;
      if (arg != "--lang") {
        // Skips the seven characters of "--lang=", so "--lang=en" gives "en" and a bare "--lang="
        // gives an empty code. Only this option has the joined form; "--level=strong" ends as an
        // unknown option.
        code = arg.substr(7);
      } else if (i + 1 < argc) {
        code = argv[++i];
      }
      if (const auto language = LanguageNamed(code)) {
        cl.language = *language;
      } else {
        cl.action = CommandLine::Action::kError;
        // An empty code comes from a missing value as well as from "--lang=", and then there is
        // nothing to quote.
        cl.error = code.empty() ? "--lang wants en or ru"
                                : "--lang wants en or ru, not '" + std::string(code) + "'";
      }
    } else if (arg.size() > 1 && arg[0] == '-') {
      cl.action = CommandLine::Action::kError;
      cl.error = "unknown option " + Quoted(arg);
    } else {
      // Plain words end here, and so do a lone "-" and an empty argument, which the length test
      // above keeps from being called options.
      cl.action = CommandLine::Action::kError;
      cl.error = "unexpected argument " + Quoted(arg);
    }
    // The first action or error wins and later arguments are never looked at: "--stats --bogus"
    // shows the stats without complaint. Settings read before it stay in the record.
    if (cl.action != CommandLine::Action::kPlay) break;
  }
  return cl;
}

// The text is written by hand and shares no table with the parser, so an option or a default
// changed there has to be changed here too.
std::string Usage() {
  return "Usage: zemmat [--continue] [--fullscreen] [--mute]\n"
         "              [--level beginner|original|strong] [--lang en|ru]\n"
         "              [--palette original|clear]\n"
         "       zemmat --stats | --reset-stats | --review | --help | --version\n"
         "Long backgammon against the computer.\n"
         "\n"
         "Options:\n"
         "  --continue    continue the game left unfinished (its level and language with\n"
         "                it); without one, a new game starts as usual\n"
         "  --fullscreen  start in full screen\n"
         "  --mute        start with the sound off\n"
         "  --level L     who you play: beginner, a gentler computer for newcomers, easier\n"
         "                to beat than the original; original, the game's own computer\n"
         "                (the default); or strong, a computer that weighs every way to\n"
         "                play its roll by what it has learned of its own side's games;\n"
         "                at beginner and strong, F2 shows where the strong player would\n"
         "                play your current die\n"
         "  --lang LANG   the game's texts in English (en) or in Russian (ru, the default)\n"
         "  --palette P   the colours: original (the default), or clear, where your checkers\n"
         "                are dark and the computer's light, for colour-blind eyes\n"
         "  --stats       show the record of results of each level and exit\n"
         "  --reset-stats clear the record of results and exit\n"
         "  --review      show the review of the last game finished in the window and exit:\n"
         "                for each of your turns the dice, your moves, the strong player's\n"
         "                best moves, your chance to win before and after them, and the\n"
         "                loss; points 1-24 along your route, 1 your head\n"
         "  --help        show this help and exit\n"
         "  --version     show the version and exit\n"
         "\n"
         "Keys:\n"
         "  any key       end the title animation\n"
         "  arrow keys    move the cursor between your points\n"
         "  Home, End     first or last of your points in the row\n"
         "  Space         move the checker under the cursor by the current die\n"
         "  Tab           at your first move, play the dice in the other order\n"
         "  F1            help (any key closes it)\n"
         "  F2            at levels beginner and strong: a hint, the cursor on the point\n"
         "                the strong player would move with the current die\n"
         "  F9            end your turn, forfeiting the dice left\n"
         "  Backspace     take back your latest move of this turn (also Ctrl+Z)\n"
         "  Esc           quit\n"
         "  Alt+Enter     full screen on or off\n"
         "  Ctrl+M        sound on or off\n"
         "\n"
         "Mouse:\n"
         "  click a point of yours  move its checker by the current die (as the cursor\n"
         "                          keys that reach it, then Space)\n"
         "  click anywhere          end the title animation\n"
         "\n"
         "The game in progress is kept after every key in $XDG_STATE_HOME/zemmat/\n"
         "(~/.local/state/zemmat/ by default), with the record of results and the traces\n"
         "of the last 20 games finished.\n";
}

// ZEMMAT_VERSION must expand to a string literal, since it is joined to its neighbours at compile
// time.
std::string VersionText() { return "zemmat " ZEMMAT_VERSION "\n"; }

}  // namespace zm
