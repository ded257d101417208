#pragma once

namespace zm {

// Opens the graphics screen; on failure explains on the console, waits for Enter and ends the
// program with exit code 0.
void StartGraphics();
void StopGraphics();

// The whole run: graphics, a new game, then rounds until a turn ends the program.
[[noreturn]] void RunProgram();

// Shows the verdict, plays the melody, closes the graphics and ends the program.
[[noreturn]] void EndGame();

void RisingJingle();  // 500, 750, 1000 Hz
void TrillJingle();   // 800, 1200, 800, 1200 Hz

}  // namespace zm
