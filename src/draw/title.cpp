#include <string_view>

#include "draw/draw.h"
#include "draw/table.h"
#include "platform/cp866.h"
#include "platform/graph.h"
#include "platform/language.h"
#include "platform/system.h"
#include "rules/random.h"

namespace zm {

namespace {

constexpr auto kLatinTitle = Cp866("Zemmat");
constexpr auto kCyrillicTitle = Cp866("Земмат");

}  // namespace

// No pauses here: on a real screen every key test shows the picture drawn so far, which paces
// the ellipses and the words by the display.
void ShowTitle(const ScreenRecord& g, Random& random) {
  SetFillStyle(kHatchFill, 1);
  Bar(0, 0, g.MaxX, g.MaxY);

  for (int k = 1; k <= 20; ++k) {
    SetColor(static_cast<int>(random.Below(15)));
    Ellipse(g.CenterX, g.CenterY, 0, 360, 20 * k, 10 * k);
    Sound(static_cast<uint32_t>(30 * k));
    // kept on purpose: one character is read, so an extended key leaves its scan code waiting
    // and that ends the scattering below after its first word.
    if (KeyPressed()) {
      ReadKey();
      break;
    }
  }

  SetColor(15);
  NoSound();
  SetTextStyle(kGothicFont, kHorizDir, 12);
  OutTextXY(140, 90, kLatinTitle);

  // The draws come in this fixed order: six per horizontal word, seven per vertical one.
  do {
    const int direction = static_cast<int>(random.Below(2));
    const int size = static_cast<int>(random.Below(10)) + 1;
    // In English the name is written in Latin letters both ways, from the same draw.
    const std::string_view cyrillic = InLanguage<std::string_view>(kCyrillicTitle, kLatinTitle);
    const std::string_view text = random.Below(2) == 0 ? kLatinTitle.view() : cyrillic;
    SetColor(static_cast<int>(random.Below(16)));
    SetTextStyle(kDefaultFont, direction, size);
    const int x = static_cast<int>(random.Below(g.MaxX - 60));
    int y = static_cast<int>(random.Below(g.MaxY));
    if (direction == kVertDir) y = static_cast<int>(random.Below(g.CenterY));
    OutTextXY(x, y, text);
  } while (!KeyPressed());

  ReadKey();
}

}  // namespace zm
