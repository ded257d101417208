#include <map>
#include <string_view>

#include "draw/table.h"
#include "platform/cp866.h"
#include "platform/graph.h"
#include "platform/language.h"
#include "platform/system.h"
#include "rules/game_state.h"
#include "rules/observer.h"
#include "shell/shell.h"

namespace zm {

namespace {

// The same verdicts for players who read no Russian, each a joke where the original jokes: an
// animal proverb for the Russian one, the same advice to jog and to drink less. None is longer
// than the longest Russian text, so all end by x 499.
std::string_view EnglishVerdict(int d) {
  if (d <= -15) return " ... FANTASTIC !!!";
  if (d <= -10) return " What a GIANT INTELLECT !";
  if (d <= -4) return " Congratulations !";
  if (d < 0) return " I hope to get even !";
  if (d <= 3) return " Every dog has its day !";
  if (d <= 9) return " Go jogging more often !";
  if (d <= 14) return " You should drink less !";
  return " ... FANTASTIC !!!";
}

// The verdict by how far the loser was from finishing: d < 0 when the human has won. The
// game ends as soon as one side reaches 0, so d is never 0.
std::string_view Verdict(int d) {
  if (TextLanguage() == Language::kEnglish) return EnglishVerdict(d);
  // kept on purpose: the leading blank and the spelling of the texts.
  static constexpr auto kFantastic = Cp866(" ... ФАНТАСТИКА !!!");
  static constexpr auto kGiant = Cp866(" Вы просто ГИГАНТ МЫСЛИ !");
  static constexpr auto kCongratulations = Cp866(" Поздравпяю !");
  static constexpr auto kRevenge = Cp866(" Я надеюсь отыграться !");
  static constexpr auto kNotEveryDay = Cp866(" Не все коту масленница !");
  static constexpr auto kJogging = Cp866(" Чаще бегайте трусцой !");
  static constexpr auto kDrinkLess = Cp866(" Надо меньше пить !");
  if (d <= -15) return kFantastic.view();
  if (d <= -10) return kGiant.view();
  if (d <= -4) return kCongratulations.view();
  if (d < 0) return kRevenge.view();
  if (d <= 3) return kNotEveryDay.view();
  if (d <= 9) return kJogging.view();
  if (d <= 14) return kDrinkLess.view();
  return kFantastic.view();
}

}  // namespace

void EndGame(const Table& t) {
  const int d = t.state.Remaining[kHuman] - t.state.Remaining[kComputer];
  // Straight over the last board position, with no box behind it.
  SetColor(5);
  SetTextStyle(kDefaultFont, kHorizDir, 2);
  const std::string_view verdict = Verdict(d);
  // Written dot by dot at twice the font's size, and one of a few texts: each is kept once
  // written.
  static std::map<const char*, KeptDrawing> kept;
  KeptDrawing& text = kept[verdict.data()];
  if (text.kept() || text.Record(100, 160, [verdict](int x, int y) { OutTextXY(x, y, verdict); })) {
    text.Stamp(100, 160);
  } else {
    OutTextXY(100, 160, verdict);
  }
  t.watcher().OnGameEnd(t.state, verdict);

  for (uint32_t i = 1; i <= 10; ++i) {
    Sound(i * 100);
    Delay(50);
  }
  NoSound();
  Delay(2000);
  StopGraphics();
  ExitProcess(0);
}

}  // namespace zm
