#pragma once

// The one mapping from where the pointer was pressed to what the game reads, for every host:
// a point of the 640 x 350 screen names a point of the board (the pointer key of keys.h), and
// a pixel of a window or canvas names a point of the screen through the scaler's geometry.
// No window system here: the window, the page, the runner's scripts and the tests share it.

#include "host/scaler.h"
#include "platform/keys.h"

namespace zm {

// The pointer key for a press at (x, y) of the screen. A point owns its column of the board
// field on its row's half, from the centre of the field out to the screen's edge (its number
// and its cursor strip included), 35 pixels wide like its arc; elsewhere is no point.
KeyCode PointerKeyAt(int x, int y);

// The pointer key for a press at pixel (x, y) of a display whose picture sits at `picture`
// (the scaler's geometry); pixels may be fractional (a page's CSS pixels times the pixel
// ratio). The letterbox around the picture is no point.
KeyCode PointerKeyAt(PictureRect picture, double x, double y);

}  // namespace zm
