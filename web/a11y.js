// The page for every player: the status line a screen reader reads out (the dice, the moves,
// a refused move, the end of each turn and the verdict, in the chosen language), the palette
// choice, calm motion on request, keys for the page's own controls, and words that fit a
// touch screen.
//
// The game tells its events through the module's announce(kind, side, a, b, c) and
// verdict(winner, text) (src/host/web/announce.h); points are numbered 1 to 24 along the
// player's route, as the "How to play" panel explains, 25 being off the board.
'use strict';
window.zemmatA11y = (() => {
  const $ = (id) => document.getElementById(id);
  const language = window.zemmatLanguage;
  const kHuman = 1;

  const kWords = {
    en: {
      screen: 'The game\'s board. Keys: the arrows, Home and End move the cursor over your ' +
          'points, Space moves the checker under it by the current die, Tab swaps the dice at ' +
          'your first move, F1 shows the game\'s help, F9 ends your turn, Esc quits. Shift+Tab ' +
          'leaves the game for the buttons. The line below the board tells each roll and move.',
      status: 'What happens in the game',
      level: 'computer:',
      levelBeginner: 'beginner, F2 hints',
      levelOriginal: 'original',
      levelStrong: 'strong, F2 hints',
      palette: 'colours:',
      paletteOriginal: 'original',
      paletteClear: 'clear (colour-blind)',
      againTouch: 'tap or press a key to play again',
      f2: 'F2: at levels beginner and strong, a hint: the cursor on the point the strong ' +
          'player would move',
      title: 'Zemmat',

      rollYou: (a, b, double) => double ? `You roll double ${a}: four moves.` :
                                        `You roll ${a} and ${b}.`,
      rollComputer: (a, b, double) => double ? `Computer rolls double ${a}: four moves.` :
                                             `Computer rolls ${a} and ${b}.`,
      swapTab: (a, b) => `Dice swapped: ${a} first, then ${b}.`,
      swapAuto: (a, b) => a === b ? `No move for a ${a}.` :
                                    `No move for the ${b}: dice swapped, ${a} first.`,
      moveYou: (from, to, die) => to === 25 ? `You: ${from} off with a ${die}.` :
                                            `You: ${from} to ${to}.`,
      moveComputer: (from, to, die) => to === 25 ? `Computer: ${from} off with a ${die}.` :
                                                 `Computer: ${from} to ${to}.`,
      refused: (point, die) => `Refused: ${point} with a ${die}.`,
      endYou: ['Your turn ends.', 'No move for your next die: your turn ends.',
               'You end your turn.'],
      endComputer: ['Computer\'s turn ends.', 'Computer has no move: its turn ends.',
                    'Computer\'s turn ends.'],
      verdictWon: (text) => `You win. ${text}`,
      verdictLost: (text) => `The computer wins. ${text}`,
    },
    ru: {
      screen: 'Доска игры. Клавиши: стрелки, Home и End ведут курсор по вашим пунктам, пробел ' +
          'ходит шашкой под курсором на текущий кубик, Tab в первом ходе меняет кубики местами, ' +
          'F1 — подсказка игры, F9 заканчивает ход, Esc — выход. Shift+Tab уводит от игры к ' +
          'кнопкам. Строка под доской сообщает каждый бросок и ход.',
      status: 'Что происходит в игре',
      level: 'компьютер:',
      levelBeginner: 'начинающий, подсказки F2',
      levelOriginal: 'как в оригинале',
      levelStrong: 'сильный, подсказки F2',
      palette: 'цвета:',
      paletteOriginal: 'как в оригинале',
      paletteClear: 'чёткие (для дальтоников)',
      againTouch: 'коснитесь экрана или нажмите клавишу, чтобы сыграть ещё раз',
      f2: 'F2: на уровнях «начинающий» и «сильный» подсказка — курсор на пункте, которым ' +
          'пошёл бы сильный игрок',
      title: 'Земмат',

      rollYou: (a, b, double) => double ? `Ваш дубль ${a}: четыре хода.` :
                                        `Ваши кубики: ${a} и ${b}.`,
      rollComputer: (a, b, double) => double ? `Дубль компьютера ${a}: четыре хода.` :
                                             `Кубики компьютера: ${a} и ${b}.`,
      swapTab: (a, b) => `Кубики поменялись местами: сначала ${a}, потом ${b}.`,
      swapAuto: (a, b) => a === b ? `Ходить на ${a} некуда.` :
                                    `Кубиком ${b} ходить некуда: кубики поменялись, сначала ${a}.`,
      moveYou: (from, to, die) => to === 25 ? `Вы: с ${from} за доску на ${die}.` :
                                            `Вы: с ${from} на ${to}.`,
      moveComputer: (from, to, die) => to === 25 ? `Компьютер: с ${from} за доску на ${die}.` :
                                                 `Компьютер: с ${from} на ${to}.`,
      refused: (point, die) => `Нельзя: с ${point} на ${die}.`,
      endYou: ['Ваш ход окончен.', 'Следующим кубиком ходить некуда: ваш ход окончен.',
               'Вы закончили ход.'],
      endComputer: ['Ход компьютера окончен.', 'Компьютеру некуда ходить: его ход окончен.',
                    'Ход компьютера окончен.'],
      verdictWon: (text) => `Вы выиграли. ${text}`,
      verdictLost: (text) => `Выиграл компьютер. ${text}`,
    },
  };
  language.add(kWords);
  const word = (name) => kWords[language.current()][name];

  // ---- The status line: a turn's sentences, one element each, so a screen reader reads each
  // as it comes; a new roll starts the line afresh. The tests read `log`.
  const status = $('status');
  const log = [];
  let shown = [];  // the line's sentences as words and their values, to say again in another
                   // language
  function say(name, args, fresh) {
    if (fresh) {
      status.replaceChildren();
      shown = [];
    }
    shown.push([name, args]);
    const text = sentence(name, args);
    log.push(text);
    const element = document.createElement('span');
    element.textContent = (status.childElementCount ? ' ' : '') + text;
    status.append(element);
  }
  function sentence(name, args) {
    const w = word(name);
    return typeof w === 'function' ? w(...args) : w[args[0]];
  }
  language.onChange(() => {
    const again = shown;
    status.replaceChildren();
    shown = [];
    for (const [name, args] of again) {
      shown.push([name, args]);
      const element = document.createElement('span');
      element.textContent = (status.childElementCount ? ' ' : '') + sentence(name, args);
      status.append(element);
    }
  });
  const kRoll = 1, kSwap = 2, kMove = 3, kRefused = 4, kTurnEnd = 5;
  function announce(kind, side, a, b, c) {
    const human = side === kHuman;
    switch (kind) {
      case kRoll:
        say(human ? 'rollYou' : 'rollComputer', [a, b, c === 1], true);
        break;
      case kSwap:
        say(c === 1 ? 'swapTab' : 'swapAuto', [a, b]);
        break;
      case kMove:
        say(human ? 'moveYou' : 'moveComputer', [a, b, c]);
        break;
      case kRefused:
        say('refused', [a, b]);
        break;
      case kTurnEnd:
        say(human ? 'endYou' : 'endComputer', [a - 1]);
        break;
    }
  }
  // The verdict comes in the run's language, which stays while the line is shown.
  function verdict(winner, text) {
    // Not 'won' and 'lost': those are the record's headings among the page's words.
    say(winner === kHuman ? 'verdictWon' : 'verdictLost', [text], true);
  }
  function reset() {
    status.replaceChildren();
    shown = [];
  }

  // ---- The palette: chosen on the start screen, remembered, handed to every run.
  let palette = 'original';
  try {
    if (localStorage.getItem('zemmat-palette') === 'clear') palette = 'clear';
  } catch (e) { /* no storage */ }
  const paletteButtons = document.querySelectorAll('#palette button');
  function showPalette() {
    for (const b of paletteButtons) {
      b.setAttribute('aria-pressed', String(b.dataset.palette === palette));
    }
  }
  for (const b of paletteButtons) {
    b.addEventListener('pointerdown', (e) => e.stopPropagation());  // not the tap that starts
    b.addEventListener('click', (e) => {
      e.stopPropagation();
      palette = b.dataset.palette;
      try { localStorage.setItem('zemmat-palette', palette); } catch (e2) { /* no storage */ }
      showPalette();
    });
  }
  showPalette();

  const calm = window.matchMedia && matchMedia('(prefers-reduced-motion: reduce)');
  // What a run is told of these choices.
  function runArguments() {
    const args = [];
    if (palette === 'clear') args.push('palette=clear');
    if (calm && calm.matches) args.push('motion=reduce');
    return args;
  }

  // ---- Words for a touch screen where one may be used.
  const touch = navigator.maxTouchPoints > 0 ||
      (window.matchMedia && matchMedia('(any-pointer: coarse)').matches);
  if (touch) document.querySelector('#again [data-text="again"]').dataset.text = 'againTouch';

  // ---- Keys. A control with the focus takes the keys that work it (Tab to move on, Space
  // and Enter to press it); every other key, and every key anywhere else, is the game's, Tab
  // included. Registered before the module's listener, so a control's key never reaches the
  // game.
  const canvas = $('screen');
  const kControls = 'button, a, input, select, textarea';
  const kControlKeys = new Set(['Tab', 'Enter', ' ']);
  addEventListener('keydown', (e) => {
    const target = e.target instanceof Element ? e.target : null;
    if (target && target !== canvas && target.closest(kControls)) {
      if (kControlKeys.has(e.key) && !e.ctrlKey && !e.altKey && !e.metaKey) {
        e.stopImmediatePropagation();
      }
      return;
    }
    // The way out of the game for a keyboard: Shift+Tab, to the controls under the board.
    if (e.key === 'Tab' && e.shiftKey && !e.ctrlKey && !e.altKey && !e.metaKey) {
      e.stopImmediatePropagation();
      e.preventDefault();
      $('mute').focus();
    }
  }, true);
  // A control clicked with the mouse or a finger gives the keys back to the game; one pressed
  // from the keyboard keeps the focus, so the next Tab goes on from it.
  for (const button of document.querySelectorAll('button:not(#touch button)')) {
    button.addEventListener('click', (e) => {
      if (e.detail === 0) return;
      button.blur();
      if (window.zemmat && window.zemmat.state === 'running') canvas.focus({preventScroll: true});
    });
  }

  return {announce, verdict, reset, runArguments, log, word};
})();
