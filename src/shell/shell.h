#pragma once

namespace zm {

class Storage;
struct Table;
enum class TurnResult;

// What a run keeps between runs, and whether it brings back the game it kept.
struct KeepOptions {
  Storage* storage = nullptr;  // nothing is kept without one
  bool resume = false;         // continue the unfinished game kept, if there is one
  bool traces = false;         // keep the trace of each finished game, for a review
};

// Opens the graphics screen; on failure explains on the console, waits for Enter and ends the
// program with exit code 0.
void StartGraphics();
void StopGraphics();

// The whole run on `t`: StartGame (or the kept game brought back), then rounds until the game
// ends or the player quits, which ends the program. With a storage the game is kept after
// every key read, and its result recorded when it ends.
[[noreturn]] void RunProgram(Table& t, const KeepOptions& keep = {});

// The run's parts, for a caller that plays a game a round at a time. StartGame opens the
// graphics, seeds the generator from the clock and shows the new game's title and board.
void StartGame(Table& t);
// One round: the computer's turn, then the human's. kGoesOn unless a turn ended the game or the
// player quit.
TurnResult PlayRound(Table& t);
// The end of the program after a round that did not go on: the verdict, or the quit.
[[noreturn]] void EndProgram(const Table& t, TurnResult how);

// Shows the verdict, plays the melody, closes the graphics and ends the program.
[[noreturn]] void EndGame(const Table& t);

}  // namespace zm
