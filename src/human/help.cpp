#include <array>
#include <memory>
#include <new>

#include "human/human.h"
#include "platform/cp866.h"
#include "platform/graph.h"
#include "platform/language.h"
#include "platform/system.h"

namespace zm {

namespace {

// Every blank of these lines is part of the text.
constexpr auto kLine1 = Cp866("  Выберите  курсором  нужный камень, ");
constexpr auto kLine2 = Cp866("затем нажмите клавишу SPACE(пробел). ");
constexpr auto kLine3 = Cp866("С помощью  клавиши табуляции  можно  ");
constexpr auto kLine4 = Cp866("поменять порядок ходов.  ");
constexpr auto kLine5 = Cp866("Прекращение  игры  по клавише - ESC. ");
using Lines = std::array<std::string_view, 5>;
constexpr Lines kLines = {kLine1, kLine2, kLine3, kLine4, kLine5};
// Cut to the same lengths, so they fill the box as the Russian lines do; a line's last
// visible character must end left of the frame at x 622.
constexpr Lines kEnglishLines = {
    "  Choose  a checker with the cursor, ", "then press the key SPACE(space bar). ",
    "With the  Tab key  you can  change  ", "the order of the moves.  ",
    "Quit  the game  with the key - ESC. "};

}  // namespace

void ShowHelp() {
  const std::size_t size = ImageSize(10, 100, 630, 230);
  // Without room to save what lies under the window it could not be put back, so no window
  // is shown at all.
  std::unique_ptr<std::byte[]> saved(new (std::nothrow) std::byte[size]);
  if (!saved) return;
  GetImage(10, 100, 630, 230, saved.get());

  SetColor(15);
  SetFillStyle(kSolidFill, 4);
  SetTextStyle(kDefaultFont, kHorizDir, 2);
  Bar(10, 100, 630, 230);
  Rectangle(18, 105, 622, 225);
  int y = 115;
  for (const std::string_view line : InLanguage(kLines, kEnglishLines)) {
    OutTextXY(35, y, line);
    y += 20;
  }

  // Any key closes the window; an extended key is taken whole so nothing of it is left over.
  if (ReadKey() == 0) ReadKey();

  PutImage(10, 100, saved.get());
}

}  // namespace zm
