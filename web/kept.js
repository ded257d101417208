// What the page keeps between visits: the game left unfinished, which the start screen offers
// to continue, and the record of results of each level, shown on the start and play-again
// screens and cleared on request. The program writes both itself (through the hooks forRun
// gives each run); this script reads them for the screens, and shows the program's notes.
//
// Everything read back is what anyone could have put there: it is parsed strictly and only
// ever set as text, and a text the program cannot use is the program's to report.
'use strict';
window.zemmatKept = (() => {
  const kPrefix = 'zemmat.';  // zemmat.game, zemmat.record, their .bad copies, the owners
  const words = window.zemmatLanguage;
  const $ = (id) => document.getElementById(id);

  // ---- The browser's storage. Reading `localStorage` itself throws where it is blocked (a
  // private window, cookies off), and a write throws when it is full: each becomes a reason.
  const kBlocked = 'the browser\'s storage is blocked';
  const kFull = 'the browser\'s storage is full';
  const kTakenOver = 'another tab has taken this game over';
  class TakenOver extends Error {}
  function storage() {
    const s = window.localStorage;
    if (!s) throw new DOMException('no localStorage', 'SecurityError');
    return s;
  }
  function reason(e) {
    if (e instanceof TakenOver) return kTakenOver;
    const name = e && e.name;
    if (name === 'SecurityError') return kBlocked;
    if (name === 'QuotaExceededError' || name === 'NS_ERROR_DOM_QUOTA_REACHED') return kFull;
    return 'the browser\'s storage failed (' + (name || String(e)) + ')';
  }
  // {text, error}: what the module's storage hooks return (see web_storage.cpp).
  function attempt(action) {
    try {
      const text = action();
      return {text: typeof text === 'string' ? text : null, error: null};
    } catch (e) {
      return {text: null, error: reason(e)};
    }
  }
  function read(name) {
    return attempt(() => storage().getItem(kPrefix + name));
  }

  // Hooks for one run of the program. Two tabs may play at once, and each would keep its game
  // over the other's after every key: the run that claims a name last owns it (its id under
  // NAME.owner), and one that finds another owner there stops writing it.
  let runs = 0;
  function forRun() {
    const claimed = new Map();  // name -> this run's id
    const run = Date.now().toString(36) + '.' + (++runs) + '.' +
                Math.random().toString(36).slice(2);
    function check(name) {
      if (!claimed.has(name)) return;
      const key = kPrefix + name + '.owner';
      const owner = storage().getItem(key);
      if (owner === null) {
        storage().setItem(key, claimed.get(name));  // cleared meanwhile: still ours
      } else if (owner !== claimed.get(name)) {
        throw new TakenOver();
      }
    }
    return {
      load: read,
      store: (name, text) => attempt(() => {
        check(name);
        storage().setItem(kPrefix + name, text);
      }),
      remove: (name) => attempt(() => {
        check(name);
        storage().removeItem(kPrefix + name);
      }),
      claim: (name) => attempt(() => {
        storage().setItem(kPrefix + name + '.owner', run);
        claimed.set(name, run);
      }),
      tell,
    };
  }

  // ---- Notes: the program's own words go to the console; the page shows a short note in the
  // chosen language for the faults it knows, and the program's words for any other.
  const kNotes = [
    [kTakenOver, 'noteTakenOver'],
    ['there is no unfinished game', 'noteNoGame'],
    ['the kept game cannot', 'noteBroken'],
    ['the record of results was damaged', 'noteRecordDamaged'],
    [kBlocked, 'noteBlocked'],
    [kFull, 'noteFull'],
  ];
  const note = $('kept-note');
  const noteText = $('kept-note-text');
  function tell(text) {
    console.info('zemmat: ' + text);
    const known = kNotes.find(([part]) => text.includes(part));
    if (known) {
      noteText.dataset.text = known[1];
      noteText.textContent = words.word(known[1]);
    } else {
      delete noteText.dataset.text;
      noteText.textContent = text;
    }
    noteText.title = text;
    note.hidden = false;
  }
  function clearNote() {
    note.hidden = true;
  }
  $('kept-note-close').addEventListener('click', clearNote);

  // ---- The kept game on the start screen. Continue is the first choice, and the one a key or
  // a tap anywhere else takes; arrows and Tab move to New game and back.
  const resume = $('resume');
  const choices = resume.querySelectorAll('button');
  let choice = 'continue';
  // The levels as the program names them, the gentlest first, and the word of each.
  const kLevels = ['beginner', 'original', 'strong'];
  const levelWord = (level) => 'level' + level[0].toUpperCase() + level.slice(1);
  let kept = null;  // {level, lang} of the kept game, each null where the text does not say
  let start = () => {};
  function keptGame() {
    const {text} = read('game');
    if (!text) return null;
    // Only what the screen shows; whether the game can come back is the program's to judge.
    const line = (name, values) => {
      const found = text.split('\n').find((l) => l.startsWith(name + ' '));
      const value = found && found.slice(name.length + 1);
      return values.includes(value) ? value : null;
    };
    return {level: line('level', kLevels), lang: line('lang', ['en', 'ru'])};
  }
  function showChoice() {
    for (const b of choices) b.setAttribute('aria-pressed', String(b.dataset.choice === choice));
  }
  function offer() {
    kept = keptGame();
    resume.hidden = kept === null;
    choice = 'continue';
    const level = $('resume-level');
    level.hidden = !kept || !kept.level;
    if (kept && kept.level) {
      level.dataset.text = levelWord(kept.level);
      level.textContent = words.word(level.dataset.text);
    }
    showChoice();
  }
  for (const b of choices) {
    // Chosen as the press lands; the start screen's own handler then starts the run.
    let byPointer = false;
    b.addEventListener('pointerdown', () => {
      byPointer = true;
      choice = b.dataset.choice;
      showChoice();
    });
    b.addEventListener('click', (e) => {
      e.stopPropagation();
      if (!byPointer) {
        choice = b.dataset.choice;
        showChoice();
        start();
      }
      byPointer = false;
    });
  }
  // Before the page's own handler, which starts a run on any other key.
  addEventListener('keydown', (e) => {
    if (resume.hidden || $('start').hidden || e.ctrlKey || e.altKey || e.metaKey) return;
    if (!['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Tab'].includes(e.code)) return;
    e.preventDefault();
    e.stopImmediatePropagation();
    choice = choice === 'continue' ? 'new' : 'continue';
    showChoice();
  });
  // Whether the run about to start continues the kept game. Only the start screen offers it,
  // once: a game after it is a new one. Continuing brings back the game's own language.
  // The level of the game that came back, or null for a new game: the chosen level's.
  let continued = null;
  function takeChoice() {
    const continuing = !resume.hidden && choice === 'continue';
    resume.hidden = true;
    if (continuing && kept && kept.lang) words.choose(kept.lang);
    continued = continuing && kept ? kept.level : null;
    return continuing;
  }

  // ---- The record of results: "zemmat record 2", a line per level ("beginner WON LOST
  // STREAK BEST", then original and strong), "end"; or as versions before the beginner level
  // kept it, "zemmat record 1" with the original's and the strong's lines only, the beginner's
  // results then none. Anything else is not shown.
  const kRecordLevels = {
    'zemmat record 2': kLevels,
    'zemmat record 1': ['original', 'strong'],
  };
  function parseRecord(text) {
    const lines = text.split('\n');
    if (lines.at(-1) === '') lines.pop();
    const levels = Object.hasOwn(kRecordLevels, lines[0]) ? kRecordLevels[lines[0]] : null;
    if (!levels || lines.length !== levels.length + 2 || lines.at(-1) !== 'end') return null;
    const record = {};
    for (const level of kLevels) record[level] = {won: 0, lost: 0, streak: 0, best: 0};
    for (const [i, level] of levels.entries()) {
      const fields = lines[i + 1].split(' ');
      if (fields.length !== 5 || fields[0] !== level ||
          !fields.slice(1).every((f) => /^(0|[1-9][0-9]{0,9})$/.test(f))) {
        return null;
      }
      const [won, lost, streak, best] = fields.slice(1).map(Number);
      record[level] = {won, lost, streak, best};
    }
    return record;
  }
  const recordBox = $('record');
  const recordTable = $('record-table');
  const askClear = $('record-ask');
  function cell(row, tag, word, text) {
    const c = document.createElement(tag);
    if (word) {
      c.dataset.text = word;
      c.textContent = words.word(word);
    } else {
      c.textContent = text;
    }
    row.append(c);
  }
  // Into `where` (the start or the play-again screen).
  function showRecord(where) {
    if (where) where.append(recordBox);
    const {text} = read('record');
    const record = text ? parseRecord(text) : null;
    const played = record ? kLevels.filter((l) => record[l].won + record[l].lost > 0) : [];
    recordBox.hidden = played.length === 0;
    askClear.hidden = true;
    recordTable.replaceChildren();
    if (played.length === 0) return;
    const head = document.createElement('tr');
    cell(head, 'td', null, '');  // the corner: no header of its own
    for (const word of ['won', 'lost', 'streak', 'best']) cell(head, 'th', word);
    recordTable.append(head);
    for (const level of played) {
      const row = document.createElement('tr');
      cell(row, 'th', levelWord(level));
      for (const field of ['won', 'lost', 'streak', 'best']) {
        cell(row, 'td', null, String(record[level][field]));
      }
      recordTable.append(row);
    }
  }
  // The record's buttons are not the tap that starts a game.
  for (const b of recordBox.querySelectorAll('button')) {
    b.addEventListener('pointerdown', (e) => e.stopPropagation());
  }
  $('record-clear').addEventListener('click', (e) => {
    e.stopPropagation();
    askClear.hidden = false;
  });
  $('record-no').addEventListener('click', (e) => {
    e.stopPropagation();
    askClear.hidden = true;
  });
  $('record-yes').addEventListener('click', (e) => {
    e.stopPropagation();
    const {error} = attempt(() => storage().removeItem(kPrefix + 'record'));
    if (error) tell('the record of results cannot be cleared: ' + error);
    showRecord();
  });

  // Another tab's game ended, or it cleared the record.
  addEventListener('storage', (e) => {
    if (e.key !== null && !e.key.startsWith(kPrefix)) return;
    if (!$('start').hidden && !resume.hidden) offer();
    showRecord();
  });

  offer();
  showRecord($('start'));

  return {
    forRun,
    takeChoice,
    continuedLevel: () => continued,
    clearNote,
    // After a run ends: the play-again screen shows the record as it now stands.
    ended: () => showRecord($('again')),
    // How a choice made without a pointer starts the run (the page's own start).
    startWith: (begin) => { start = begin; },
  };
})();
