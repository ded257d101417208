#pragma once

// A screen scaled in one go by a fresh scaler, for comparing whole pictures.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "host/scaler.h"

namespace zm {

// The whole window of w x h: the picture at PictureRectIn, black around it.
inline std::vector<uint32_t> ScaleToWindow(const Screen& screen, int w, int h) {
  Scaler scaler;
  scaler.Resize(w, h);
  scaler.Scale(screen);
  return scaler.Pixels();
}

// The screen scaled to exactly w x h (any shape), no letterbox.
inline std::vector<uint32_t> ScalePicture(const Screen& screen, int w, int h) {
  Scaler scaler;
  scaler.Resize(w, h, {0, 0, std::max(w, 0), std::max(h, 0)});
  scaler.Scale(screen);
  return scaler.Pixels();
}

}  // namespace zm
