/*
 * Creates the watched areas of the centre line and the rows' strips on first request and then
 * hands out the same ones.
 */
#include <optional>

#include "draw/table.h"
#include "platform/graph.h"

namespace zm {

struct ScreenAreas::Areas {
  WatchedArea centre_line{257, 20, 259, 330};
  std::optional<WatchedArea> strips[kRows + 1];
  int tops[kRows + 1] = {};
};

ScreenAreas::ScreenAreas() = default;
ScreenAreas::~ScreenAreas() = default;
// A copy starts with no areas of its own, and assignment drops those the target had.
ScreenAreas::ScreenAreas(const ScreenAreas&) {}
ScreenAreas& ScreenAreas::operator=(const ScreenAreas& other) {
  if (this != &other) areas_.reset();
  return *this;
}

WatchedArea& ScreenAreas::CentreLine() {
  if (!areas_) areas_ = std::make_unique<Areas>();
  return areas_->centre_line;
}

WatchedArea& ScreenAreas::Strip(int row, int top) {
  if (!areas_) areas_ = std::make_unique<Areas>();
  std::optional<WatchedArea>& strip = areas_->strips[row];
  // A strip is watched anew when its top moves, since its rectangle is fixed when made.
  if (!strip || areas_->tops[row] != top) {
    strip.reset();
    strip.emplace(0, top, 500, top + 5);
    areas_->tops[row] = top;
  }
  return *strip;
}

}  // namespace zm
