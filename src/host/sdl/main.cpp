#include <cstdio>

#include "draw/table.h"
#include "host/sdl/sdl_backend.h"
#include "platform/graph.h"
#include "platform/language.h"
#include "shell/command_line.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
  const zm::CommandLine cl = zm::ParseCommandLine(argc, argv);
  switch (cl.action) {
    case zm::CommandLine::Action::kHelp:
      std::fputs(zm::Usage().c_str(), stdout);
      return 0;
    case zm::CommandLine::Action::kVersion:
      std::fputs(zm::VersionText().c_str(), stdout);
      return 0;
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
  zm::SdlBackend backend(options);
  zm::SetBackend(&backend);
  zm::Table table;
  if (cl.strong) table.level = zm::Level::kStrong;
  zm::RunProgram(table);
}
