// The page's own words in the two languages the game speaks, and the player's choice between
// them: preselected from the browser's language (Russian for a Russian browser, English for any
// other), kept in the browser once chosen, changeable on the start screen before any run.
//
// An element with data-text="name" takes the word as its text, data-title="name" as its
// title, data-label="name" as its aria-label.
'use strict';
window.zemmatLanguage = (() => {
  const kStorageKey = 'zemmat-lang';
  const kWords = {
    en: {
      start: 'press any key or tap to start',
      again: 'press any key to play again',
      language: 'Language of the game',
      english: 'English',
      russian: 'Russian',
      screen: 'The game\'s screen',
      nowasm: 'Zemmat needs a browser that runs WebAssembly, and this one does not. ' +
          'Any current Chrome, Firefox, Safari or Edge will do.',
      unloadable: 'zemmat.wasm did not load. Serve this folder over http (make serve), ' +
          'not from a file.',
      left: 'Left: the previous of your points in the row',
      right: 'Right: the next of your points in the row',
      up: 'Up: your points in the other row',
      down: 'Down: your points in the other row',
      home: 'Home: the first of your points in the row',
      end: 'End: the last of your points in the row',
      space: 'Space: move the checker under the cursor by the current die',
      tab: 'Tab: at your first move, play the dice in the other order',
      f1: 'F1: the game\'s help (any key closes it)',
      f9: 'F9: end your turn, giving up the dice left',
      esc: 'Esc: quit the game (the button asks first)',
      askEsc: 'End the game?',
      yes: 'Yes',
      no: 'No',
      mute: 'Mute',
      muteTitle: 'Sound on or off (Ctrl+M)',
      fullscreen: 'Full screen',
      fullscreenTitle: 'Full screen (Alt+Enter)',
      howto: 'How to play',
      close: 'Close',
      undo: 'Backspace: take back your last move of this turn',
      undoText: 'Undo',
      continue: 'Continue the game',
      newGame: 'New game',
      levelBeginner: 'beginner',
      levelOriginal: 'original',
      levelStrong: 'strong',
      won: 'won',
      lost: 'lost',
      streak: 'streak',
      best: 'best',
      recordClear: 'Clear',
      recordAsk: 'Clear the record of results?',
      noteTakenOver: 'This game is now played in another tab, and kept there, not here.',
      noteNoGame: 'There was no game to continue; a new one starts.',
      noteBroken: 'The kept game could not come back; a new one starts.',
      noteRecordDamaged: 'The record of results was damaged; a new one is begun.',
      noteBlocked: 'The browser\'s storage is blocked: play goes on, but nothing is kept.',
      noteFull: 'The browser\'s storage is full: play goes on, but nothing more is kept.',
      closeNote: 'Close the note',
    },
    ru: {
      start: 'нажмите любую клавишу или коснитесь экрана',
      again: 'нажмите любую клавишу, чтобы сыграть ещё раз',
      language: 'Язык игры',
      english: 'Английский',
      russian: 'Русский',
      screen: 'Экран игры',
      nowasm: 'Для игры нужен браузер с WebAssembly, а в этом его нет. ' +
          'Подойдёт любой современный Chrome, Firefox, Safari или Edge.',
      unloadable: 'zemmat.wasm не загрузился. Откройте эту папку через http (make serve), ' +
          'а не как файл.',
      left: 'Влево: предыдущая ваша точка в ряду',
      right: 'Вправо: следующая ваша точка в ряду',
      up: 'Вверх: ваши точки в другом ряду',
      down: 'Вниз: ваши точки в другом ряду',
      home: 'Home: первая ваша точка в ряду',
      end: 'End: последняя ваша точка в ряду',
      space: 'Пробел: пойти шашкой под курсором на текущий кубик',
      tab: 'Tab: в первом ходе сыграть кубики в другом порядке',
      f1: 'F1: подсказка игры (закрывается любой клавишей)',
      f9: 'F9: закончить ход, отказавшись от оставшихся кубиков',
      esc: 'Esc: выйти из игры (кнопка сначала спросит)',
      askEsc: 'Закончить игру?',
      yes: 'Да',
      no: 'Нет',
      mute: 'Без звука',
      muteTitle: 'Звук вкл./выкл. (Ctrl+M)',
      fullscreen: 'Весь экран',
      fullscreenTitle: 'Во весь экран (Alt+Enter)',
      howto: 'Как играть',
      close: 'Закрыть',
      undo: 'Backspace: отменить свой последний ход в этой очереди',
      undoText: 'Отмена',
      continue: 'Продолжить игру',
      newGame: 'Новая игра',
      levelBeginner: 'начинающий',
      levelOriginal: 'исходный',
      levelStrong: 'сильный',
      won: 'победы',
      lost: 'поражения',
      streak: 'серия',
      best: 'лучшая',
      recordClear: 'Очистить',
      recordAsk: 'Очистить счёт партий?',
      noteTakenOver: 'Эта игра теперь идёт в другой вкладке и сохраняется там, а не здесь.',
      noteNoGame: 'Продолжать было нечего; начинается новая игра.',
      noteBroken: 'Сохранённую игру не удалось вернуть; начинается новая.',
      noteRecordDamaged: 'Счёт партий был повреждён; начат новый.',
      noteBlocked: 'Хранилище браузера закрыто: игра идёт, но ничего не сохраняется.',
      noteFull: 'Хранилище браузера заполнено: игра идёт, но больше ничего не сохраняется.',
      closeNote: 'Закрыть заметку',
    },
  };

  // The browser's first language decides; a browser that names none is taken as English.
  function preselected() {
    const first = (navigator.languages && navigator.languages[0]) || navigator.language || '';
    return first.toLowerCase().startsWith('ru') ? 'ru' : 'en';
  }

  let stored = null;
  try {
    stored = localStorage.getItem(kStorageKey);
  } catch (e) {
    // No storage (some private windows): the choice lasts as long as the page.
  }
  let current = Object.hasOwn(kWords, stored) ? stored : preselected();
  const listeners = [];

  function apply() {
    const words = kWords[current];
    document.documentElement.lang = current;
    const each = (attribute, set) => {
      for (const element of document.querySelectorAll(`[data-${attribute}]`)) {
        const word = words[element.dataset[attribute]];
        if (word !== undefined) set(element, word);
      }
    };
    each('text', (e, word) => e.textContent = word);
    each('title', (e, word) => e.title = word);
    each('label', (e, word) => e.setAttribute('aria-label', word));
    for (const button of document.querySelectorAll('[data-lang]')) {
      button.setAttribute('aria-checked', String(button.dataset.lang === current));
    }
    for (const listener of listeners) listener(current);
  }

  function choose(language) {
    if (!Object.hasOwn(kWords, language)) return;
    current = language;
    try {
      localStorage.setItem(kStorageKey, language);
    } catch (e) {
      // No storage (some private windows): the choice lasts as long as the page.
    }
    apply();
  }

  // The choice's buttons take their clicks themselves: a tap on them must not also start a run.
  for (const button of document.querySelectorAll('[data-lang]')) {
    button.addEventListener('pointerdown', (e) => e.stopPropagation());
    button.addEventListener('click', (e) => {
      e.stopPropagation();
      choose(button.dataset.lang);
    });
  }
  apply();

  return {
    // More words, by language, from another of the page's scripts.
    add: (words) => {
      for (const name of Object.keys(kWords)) Object.assign(kWords[name], words[name]);
      apply();
    },
    current: () => current,
    word: (name) => kWords[current][name],
    choose,
    onChange: (listener) => {
      listeners.push(listener);
    },
  };
})();
