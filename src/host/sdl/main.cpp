/*
 * Turns the command line into one action and an exit code. Statistics, their reset and the review
 * need only the storage, so they return from the switch before a backend exists. Play alone goes
 * on past it: the text language is set, the options become a window backend, and that backend is
 * registered before the program runs on a table and the same storage.
 */
#include <cstdio>
#include <string>

#include "ai/review.h"
#include "draw/table.h"
#include "host/sdl/sdl_backend.h"
#include "platform/file_storage.h"
#include "platform/graph.h"
#include "platform/language.h"
#include "shell/command_line.h"
#include "shell/keep.h"
#include "shell/shell.h"
#include "shell/traces.h"

namespace {

int ShowStats(zm::Storage& storage) {
  const std::optional<zm::Record> record = zm::LoadRecord(storage);
  // No record gives exit code 1 and prints nothing here.
  if (!record) return 1;
  std::fputs(zm::RecordReport(*record).c_str(), stdout);
  return 0;
}

int ResetStats(zm::Storage& storage) {
  std::string error;
  // The callback gives back no value whatever the record held; on failure `error` carries the
  // reason into the message.
  if (!storage.Change(
          "record", [](const auto&) { return std::optional<std::string>(); }, error)) {
    storage.Tell("the record of results cannot be cleared: " + error);
    return 1;
  }
  storage.Tell("the record of results is cleared");
  return 0;
}

// The review of the last game finished: nothing to review, or a trace that cannot be read or
// reviewed, is one line and exit code 1.
int ShowReview(zm::Storage& storage) {
  std::string error;
  const std::optional<std::string> trace = zm::LatestTrace(storage, error);
  if (!trace) {
    // An empty `error` tells having no finished game from a failed read.
    storage.Tell(error.empty() ? "no finished game to review"
                               : "the last game's trace cannot be read: " + error);
    return 1;
  }
  const std::optional<std::vector<zm::GameRecord>> games = zm::ReadTrace(*trace, error);
  if (!games) {
    storage.Tell("the last game's trace cannot be reviewed: " + error);
    return 1;
  }
  // One engine serves all the games of the trace in turn.
  zm::Engine engine;
  std::vector<zm::GameReview> reviews;
  for (const zm::GameRecord& g : *games) reviews.push_back(zm::ReviewGame(g, engine));
  std::fputs(zm::ReviewText(reviews).c_str(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const zm::CommandLine cl = zm::ParseCommandLine(argc, argv);
  zm::FileStorage storage(zm::FileStorage::DefaultFolder());
  switch (cl.action) {
    case zm::CommandLine::Action::kHelp:
      std::fputs(zm::Usage().c_str(), stdout);
      return 0;
    case zm::CommandLine::Action::kVersion:
      std::fputs(zm::VersionText().c_str(), stdout);
      return 0;
    case zm::CommandLine::Action::kStats:
      return ShowStats(storage);
    case zm::CommandLine::Action::kResetStats:
      return ResetStats(storage);
    case zm::CommandLine::Action::kReview:
      return ShowReview(storage);
    case zm::CommandLine::Action::kError:
      // Before any window: a mistyped option must not start the game.
      std::fprintf(stderr, "zemmat: %s\n%s", cl.error.c_str(), zm::Usage().c_str());
      return 2;
    case zm::CommandLine::Action::kPlay:
      break;
  }
  zm::SetTextLanguage(cl.language);
  zm::SdlOptions options;
  options.fullscreen = cl.fullscreen;
  options.mute = cl.mute;
  if (cl.clear_palette) options.palette = zm::PaletteName::kClear;
  zm::ScopedGraphics graphics;
  // The constructor applies mute and palette at once, so the options must be complete by here.
  zm::SdlBackend backend(options);
  // Only the address is passed: `backend` must outlive every use of it, and as a local of main it
  // lasts through RunProgram.
  zm::SetBackend(&backend);
  zm::Table table;
  table.level = cl.level;
  zm::RunProgram(table, {&storage, cl.resume, true});
}
