#include "platform/graph.h"
#include "platform/graph_state.h"
#include "platform/screen.h"

namespace zm {

SavedScreen::SavedScreen()
    : pixels_(std::make_unique<Screen>(graph_detail::Ctx().screen)),
      state_(graph_detail::State()) {}
SavedScreen::~SavedScreen() = default;
SavedScreen::SavedScreen(SavedScreen&&) noexcept = default;
SavedScreen& SavedScreen::operator=(SavedScreen&&) noexcept = default;

void SavedScreen::Restore() const {
  graph_detail::Context& c = graph_detail::Ctx();
  c.screen.pixels = pixels_->pixels;
  ++c.screen.version;
  c.state = state_;
  for (std::size_t i = 0; i < c.slots_used; ++i) {
    if (WatchedArea* area = c.watched[i].area) area->AllDrawn();
  }
}

}  // namespace zm
