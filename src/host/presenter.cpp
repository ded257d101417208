#include "host/presenter.h"

namespace zm {

void Presenter::Present(const Screen& screen) {
  const uint64_t began = output_.Now();
  uint64_t frame = began;
  if (have_shown_ && began < last_frame_ms_ + kFrameMs) {
    output_.PaceUntil(last_frame_ms_ + kFrameMs);
    frame = output_.Now();
  }
  // Frames are counted from their starts, so the time spent scaling does not slow the title
  // below 60 frames a second.
  last_frame_ms_ = frame;
  Update(false, &screen);
  present_began_ms_ = began;
}

void Presenter::Update(bool whole, const Screen* screen) {
  int w = 0, h = 0;  // stays 0 x 0 with nowhere to show it: the scaler still keeps the screen
  output_.Size(w, h);
  uint32_t* canvas = output_.Canvas(w, h);
  if (w != scaler_.Width() || h != scaler_.Height() || canvas != scaler_.Canvas()) {
    scaler_.Resize(w, h, PictureRectIn(w, h), canvas);
    whole = true;
  }
  Damage damage = screen != nullptr ? scaler_.Scale(*screen)
                  : have_shown_     ? scaler_.Rescale()
                                    : Damage{};
  if (screen != nullptr) have_shown_ = true;
  if (whole) damage = {0, 0, w, h};
  if (!damage.Empty()) output_.Copy(scaler_, damage);
}

}  // namespace zm
