#pragma once

namespace zm {

struct Table;

// Opens the graphics screen; on failure explains on the console, waits for Enter and ends the
// program with exit code 0.
void StartGraphics();
void StopGraphics();

// The whole run on `t`: graphics, a new game seeded from the clock, then rounds until the game
// ends or the player quits, which ends the program.
[[noreturn]] void RunProgram(Table& t);

// Shows the verdict, plays the melody, closes the graphics and ends the program.
[[noreturn]] void EndGame(const Table& t);

}  // namespace zm
