#include "platform/presenter.h"

namespace zm {

void Presenter::Present(const Screen& screen) {
  const uint64_t began = output_.Now();
  uint64_t frame = began;
  if (have_shown_ && began < last_present_ms_ + kFrameMs) {
    output_.WaitUntil(last_present_ms_ + kFrameMs);
    frame = output_.Now();
  }
  // Frames are counted from their starts, so the time spent scaling does not slow the title
  // below 60 frames a second.
  last_present_ms_ = frame;
  shown_ = screen;
  have_shown_ = true;
  Repaint(false);
  present_began_ms_ = began;
}

void Presenter::Repaint(bool whole) {
  int w = 0, h = 0;
  if (!output_.Size(w, h)) return;
  if (w != scaler_.Width() || h != scaler_.Height()) {
    scaler_.Resize(w, h);
    whole = true;
  }
  Damage damage = have_shown_ ? scaler_.Scale(shown_) : Damage{};
  if (whole) damage = {0, 0, w, h};
  if (damage.Empty()) return;
  output_.Copy(scaler_, damage);
}

uint64_t Presenter::DelayStart() {
  const uint64_t start = present_began_ms_ != 0 ? present_began_ms_ : output_.Now();
  present_began_ms_ = 0;
  return start;
}

}  // namespace zm
