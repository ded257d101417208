#pragma once

#include <string_view>

namespace zm {

struct ScreenRecord;
struct Table;
enum class TurnResult;

// One cursor command: "R", "L", "H", "E", "S" or "O". False when it found no point to go to,
// which leaves the cursor where it was.
bool MoveCursor(Table& t, std::string_view command);
void ClearCursorStrips(ScreenRecord& screen);
// The cursor to the point from which the engine would play the current die; false when it
// would play none.
bool ShowHint(Table& t);

// The help window; returns when a key has closed it and the screen is restored.
void ShowHelp();

// One whole turn of the human: kGameOver when a move bore off its last checker, kQuit on Esc.
TurnResult HumanTurn(Table& t);

}  // namespace zm
