#pragma once

#include <string_view>

namespace zm {

// One cursor command: "R", "L", "H", "E", "S" or "O".
void MoveCursor(std::string_view command);
void ClearCursorStrips();
// The cursor to the point from which the engine would play the current die; CursorNotFound
// when it would play none.
void ShowHint();

// The help window; returns when a key has closed it and the screen is restored.
void ShowHelp();

// One whole turn of the human.
void HumanTurn();

}  // namespace zm
