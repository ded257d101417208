// Placeholder: the bitmap and stroked fonts arrive with the text work.
#include "platform/graph.h"
#include "platform/graph_state.h"

namespace zm {

void SetTextStyle(int font, int direction, int size) {
  auto& st = graph_detail::State();
  st.font = font;
  st.direction = direction;
  st.size = size;
}

void OutTextXY(int, int, std::string_view) {}

}  // namespace zm
