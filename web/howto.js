// "How to play": the rules as this game plays them, what the screen shows and the keys, in the
// language chosen on the start screen. Open on the first visit, closed on every later one;
// the "?" button opens and closes it at any time.
'use strict';
(() => {
  const kSeenKey = 'zemmat-howto-seen';
  const kText = {
    en: `
<h2>How to play</h2>
<p>Long backgammon against the computer. You have the red checkers, the computer the green
ones; the first side to bear off all 15 of its checkers wins.</p>
<p>The start screen's "computer" row chooses whom you play: beginner, a gentler computer for
newcomers, easier to beat than the original; original, the game's own; or strong, a computer
that weighs every way to play its roll by what it has learned of its own side's games.</p>
<h3>The rules, as this game plays them</h3>
<ul>
<li><b>Start.</b> Your 15 checkers stand on your head, the leftmost point of the bottom row;
the computer's 15 on its head, the rightmost point of the top row. In every round the
computer moves first.</li>
<li><b>Direction.</b> Both sides go the same way round, anticlockwise: you along the bottom
row from left to right, then along the top row from right to left; the computer along the top
row from right to left, then along the bottom row from left to right.</li>
<li><b>Dice.</b> Each turn two dice are rolled and played one after the other, the left one
first. A double gives four moves of its number.</li>
<li><b>The head.</b> Only one checker may leave the head in a turn. The one exception: in the
first round, after any double, a second checker may leave the head.</li>
<li><b>Held points.</b> A checker may not land on a point where the other side has a checker,
even a single one. Nothing is ever hit.</li>
<li><b>No wall of six.</b> You may not hold six adjoining points on your own row (the bottom
one) while the computer has not yet brought a checker into its home; five are allowed. The
computer keeps the same rule on the top row.</li>
<li><b>Home and bearing off.</b> Your home is the left half of the top row (the computer's,
the right half of the bottom row). Once all your checkers left on the board are at home, you
bear them off: a die takes off a checker that many points from the end, and a larger die any
checker it would carry past the end.</li>
<li><b>A die that cannot be played.</b> If your first die has no move, the dice change places
by themselves (a rising beep). If a later die has no move, your turn ends (a trill). Nothing
forces you to play both dice: F9 ends your turn at any time.</li>
<li><b>The end.</b> The first side to bear off all 15 checkers wins. The verdict depends on how
many checkers the loser still had on the board. There is no doubling cube and no scoring.</li>
</ul>
<h3>What the screen shows</h3>
<ul>
<li>Your checkers are red, along the bottom edge; the computer's are green, along the top.
The numbers 1 to 6 count the points of each quarter.</li>
<li>Right of the board: the dice of the side that rolled last, yellow digits in blue boxes,
the computer's up high, yours down low; between them, in the red box, the number of the
round.</li>
<li>The cursor: a short blue bar under or over one of your points. Space moves the checker
it marks by the die in play: the left one at the first move, the right one at the second.</li>
<li>Traces: while the computer moves, thin lines in the strips along the board's edges run from
each point it moved from towards the middle: blue for its first move, green the second, red
the fourth (the third is cyan, and does not show on the cyan strip). A move from one row to the
other leaves none.</li>
<li>A refused move, or a cursor key with nowhere to go, is answered by a rising beep; the
screen shows no messages.</li>
</ul>
<h3>Tap or click</h3>
<p>Tap (or click) one of your points, anywhere in its half of the board or its strip, to move
its checker by the die in play: it is the same as taking the cursor there and pressing Space,
beep included when the move is refused. A tap elsewhere does nothing; during the opening
animation a tap ends it, as a key does.</p>
<h3>Keys</h3>
<dl>
<dt>&larr; &rarr;</dt><dd>the cursor to the next of your points along the row</dd>
<dt>&uarr; &darr;</dt><dd>the cursor to your points in the other row</dd>
<dt>Home, End</dt><dd>the first or last of your points in the row</dd>
<dt>Space</dt><dd>move the checker under the cursor by the current die</dd>
<dt>Tab</dt><dd>at your first move, play the dice in the other order</dd>
<dt>F1</dt><dd>the game's own help; any key closes it</dd>
<dt>F2</dt><dd>at levels beginner and strong: a hint, the cursor on the point the strong player
would move with the die in play</dd>
<dt>F9</dt><dd>end your turn, giving up the dice left</dd>
<dt>Esc</dt><dd>quit the game</dd>
<dt>Ctrl+M, Alt+Enter</dt><dd>sound on or off, full screen</dd>
<dt>Shift+Tab</dt><dd>leave the board for the page's buttons; Tab goes on from one to the next,
Space or Enter presses one, and Tab on the board is the game's again</dd>
</dl>
<p>The buttons under the game press the same keys, one press a tap; the Esc button asks
before it ends the game.</p>
<h3>Points by number</h3>
<p>The line under the board tells every roll, every move of both sides, a refused move, the end
of each turn and the verdict, so a screen reader can follow the game. It numbers the points 1
to 24 along your route: 1 is your head, the leftmost point of the bottom row, and the bottom
row runs 1 to 12 from left to right; 13 is the computer's head, the rightmost point of the top
row, and the top row runs 13 to 24 from right to left, so your home is 19 to 24 and the
computer's 7 to 12. "Off" is a checker borne off.</p>
<h3>Colours and motion</h3>
<p>The start screen's colours "clear" show your checkers dark brick red and the computer's nearly
white on a grey board, apart in lightness as well as hue, for eyes that confuse red and
green.</p>
<p>If your system asks for reduced motion, the title's growing circles are skipped and their
last picture is shown at once. To have the circles back, turn off "reduce motion" (or
"remove animations") in your system's accessibility settings and load the page again.</p>`,
    ru: `
<h2>Как играть</h2>
<p>Длинные нарды против компьютера. У вас красные шашки, у компьютера зелёные; выигрывает тот,
кто первым выбросит с доски все свои 15 шашек.</p>
<p>Строка «компьютер» на первом экране выбирает соперника: «начинающий» — компьютер помягче, для
новичков, его обыграть легче, чем исходный; «как в оригинале» — компьютер самой игры;
«сильный» — компьютер, который взвешивает все способы сыграть свой бросок по тому, чему
научился в партиях за свою сторону.</p>
<h3>Правила, как их соблюдает эта игра</h3>
<ul>
<li><b>Начало.</b> Ваши 15 шашек стоят на голове, крайнем левом пункте нижнего ряда; 15 шашек
компьютера — на его голове, крайнем правом пункте верхнего ряда. В каждом круге первым ходит
компьютер.</li>
<li><b>Направление.</b> Обе стороны идут в одну сторону, против часовой стрелки: вы по нижнему
ряду слева направо, затем по верхнему справа налево; компьютер по верхнему ряду справа налево,
затем по нижнему слева направо.</li>
<li><b>Кубики.</b> В каждом ходе бросаются два кубика, они играются по очереди, сначала левый.
Дубль даёт четыре хода на своё число.</li>
<li><b>Голова.</b> За ход с головы можно снять только одну шашку. Единственное исключение: в
первом круге после любого дубля с головы можно снять и вторую.</li>
<li><b>Занятые пункты.</b> Нельзя ставить шашку на пункт, где стоит шашка другой стороны, хотя
бы одна. Шашки никогда не бьются.</li>
<li><b>Без забора из шести.</b> Нельзя занять шесть пунктов подряд в своём ряду (нижнем), пока
компьютер не завёл ни одной шашки в свой дом; пять можно. Компьютер соблюдает то же правило в
верхнем ряду.</li>
<li><b>Дом и выбрасывание.</b> Ваш дом — левая половина верхнего ряда (дом компьютера — правая
половина нижнего). Когда все ваши оставшиеся на доске шашки дома, вы выбрасываете их: кубик
снимает шашку, стоящую на столько пунктов от конца, а кубик побольше — любую шашку, которую он
унёс бы за край.</li>
<li><b>Кубик без хода.</b> Если первым кубиком ходить некуда, кубики сами меняются местами
(восходящий сигнал). Если некуда ходить следующим кубиком, ход заканчивается (трель). Играть
оба кубика не обязательно: F9 заканчивает ход в любой момент.</li>
<li><b>Конец.</b> Выигрывает тот, кто первым выбросит все 15 шашек. Надпись в конце зависит от того,
сколько шашек осталось на доске у проигравшего. Кубика удвоения и счёта очков нет.</li>
</ul>
<h3>Что показывает экран</h3>
<ul>
<li>Ваши шашки красные, у нижнего края; шашки компьютера зелёные, у верхнего. Цифры от 1 до 6
нумеруют пункты каждой четверти.</li>
<li>Справа от доски — кубики того, кто бросал последним, жёлтые цифры в синих квадратах:
кубики компьютера вверху, ваши внизу; между ними, в красном прямоугольнике, номер круга.</li>
<li>Курсор — короткая синяя черта под одним из ваших пунктов или над ним. Пробел ходит
отмеченной шашкой на текущий кубик: в первом ходе на левый, во втором на правый.</li>
<li>Следы: пока ходит компьютер, тонкие линии в полосах у краёв доски идут от каждого пункта,
с которого он пошёл, к середине: синяя для первого хода, зелёная для второго, красная для
четвёртого (след третьего голубой и на голубой полосе не виден). Ход из ряда в ряд следа не
оставляет.</li>
<li>На запрещённый ход или клавишу курсора, которой некуда вести, игра отвечает восходящим
сигналом; сообщений на экране нет.</li>
</ul>
<h3>Касание или щелчок</h3>
<p>Коснитесь (или щёлкните) одного из ваших пунктов — где угодно в его половине доски или в его
полосе, — и его шашка пойдёт на текущий кубик: это то же, что подвести туда курсор и нажать
Пробел, с сигналом, если ход запрещён. Касание в другом месте ничего не делает; во время
заставки касание заканчивает её, как клавиша.</p>
<h3>Клавиши</h3>
<dl>
<dt>&larr; &rarr;</dt><dd>курсор к следующему вашему пункту в ряду</dd>
<dt>&uarr; &darr;</dt><dd>курсор к вашим пунктам в другом ряду</dd>
<dt>Home, End</dt><dd>первый или последний ваш пункт в ряду</dd>
<dt>Пробел</dt><dd>пойти шашкой под курсором на текущий кубик</dd>
<dt>Tab</dt><dd>в первом ходе сыграть кубики в другом порядке</dd>
<dt>F1</dt><dd>подсказка самой игры; закрывается любой клавишей</dd>
<dt>F2</dt><dd>на уровнях «начинающий» и «сильный»: подсказка, курсор на пункте, которым
пошёл бы сильный игрок на текущий кубик</dd>
<dt>F9</dt><dd>закончить ход, отказавшись от оставшихся кубиков</dd>
<dt>Esc</dt><dd>выйти из игры</dd>
<dt>Ctrl+M, Alt+Enter</dt><dd>звук вкл./выкл., весь экран</dd>
<dt>Shift+Tab</dt><dd>от доски к кнопкам страницы; Tab переходит от одной к следующей, пробел
или Enter нажимает её, а Tab на доске снова клавиша игры</dd>
</dl>
<p>Кнопки под игрой нажимают те же клавиши, одно касание — одно нажатие; кнопка Esc сначала
спрашивает, закончить ли игру.</p>
<h3>Пункты по номерам</h3>
<p>Строка под доской сообщает каждый бросок, каждый ход обеих сторон, запрещённый ход, конец
каждого хода и итог, чтобы за игрой мог следить экранный диктор. Пункты в ней пронумерованы от 1
до 24 по вашему пути: 1 — ваша голова, крайний левый пункт нижнего ряда, нижний ряд идёт от 1 до
12 слева направо; 13 — голова компьютера, крайний правый пункт верхнего ряда, верхний ряд идёт
от 13 до 24 справа налево, так что ваш дом — пункты 19–24, дом компьютера — 7–12. «За доску» —
выброшенная шашка.</p>
<h3>Цвета и движение</h3>
<p>Цвета «чёткие» на начальном экране показывают ваши шашки тёмно-кирпичными, а шашки компьютера
почти белыми на серой доске: они различаются и яркостью, а не только оттенком, для тех, кто путает
красный и зелёный.</p>
<p>Если система просит уменьшить движение, растущие круги заставки пропускаются и сразу
показывается их последний кадр. Чтобы вернуть круги, выключите «уменьшение движения» (или
«удаление анимации») в настройках специальных возможностей системы и загрузите страницу
заново.</p>`,
  };

  const panel = document.getElementById('howto');
  const body = document.getElementById('howto-text');
  const toggle = document.getElementById('howto-button');
  const language = window.zemmatLanguage;

  function show(open) {
    panel.hidden = !open;
    document.body.classList.toggle('howto-open', open);
    toggle.setAttribute('aria-expanded', String(open));
    if (!open) return;
    try {
      localStorage.setItem(kSeenKey, '1');
    } catch (e) {
      // No storage (some private windows): the panel opens again on the next visit.
    }
  }
  function fill() {
    body.innerHTML = kText[language.current()];
  }

  fill();
  language.onChange(fill);
  let seen = false;
  try {
    seen = localStorage.getItem(kSeenKey) === '1';
  } catch (e) {
    // No storage (some private windows): taken as a first visit.
  }
  show(!seen);
  toggle.addEventListener('click', () => show(panel.hidden));
  document.getElementById('howto-close').addEventListener('click', () => show(false));
  // Taps on the panel are the reader's, not the game's.
  panel.addEventListener('pointerdown', (e) => e.stopPropagation());
})();
