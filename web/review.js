// The review of a finished game, after it ends: a plot of the player's chance to win over the
// game, the turns that lost most, and each turn's position on the game's own canvas as the game
// showed it then, with the moves played and the engine's best moves marked over it. The module
// of the ended run reviews its last game (zm_review_json) and brings back its screens
// (zm_review_screen); this script only shows them.
//
// Points are named as the "How to play" panel names them: 1 to 24 along the player's route,
// "off" for a checker borne off.
'use strict';
window.zemmatReview = (() => {
  const $ = (id) => document.getElementById(id);
  const kSvg = 'http://www.w3.org/2000/svg';
  const kScreenBytes = 640 * 350;
  const kMarkedLoss = 3;  // points of chance: a turn that lost more is marked on the plot
  const kListed = 10;     // the largest losses listed
  const language = window.zemmatLanguage;
  language.add({
    en: {
      review: 'Review',
      reviewTitle: 'Review of the game',
      reviewPrevious: 'Previous turn',
      reviewNext: 'Next turn',
      reviewClose: 'Close the review',
      reviewPlot: 'Your chance to win, turn by turn',
      reviewWorst: 'Where you lost most',
      reviewNone: 'No turn lost anything that shows.',
      reviewNoGame: 'This game cannot be reviewed.',
      reviewTurn: (n, of, round, a, b) => `Turn ${n} of ${of}, round ${round}, dice ${a}-${b}`,
      reviewPlayed: 'played',
      reviewBest: 'best',
      reviewNothing: 'nothing',
      reviewChance: (before, played, best) =>
        `Chance to win: ${before}% before, ${played}% after your moves, ${best}% after the best`,
      reviewLoss: (loss) => `lost ${loss} points`,
      reviewItem: (round, a, b, loss) => `Round ${round}, ${a}-${b}: lost ${loss} points`,
      reviewOff: 'off',
    },
    ru: {
      review: 'Разбор',
      reviewTitle: 'Разбор партии',
      reviewPrevious: 'Предыдущий ход',
      reviewNext: 'Следующий ход',
      reviewClose: 'Закрыть разбор',
      reviewPlot: 'Ваш шанс на победу, ход за ходом',
      reviewWorst: 'Где вы потеряли больше всего',
      reviewNone: 'Ни один ход не потерял заметно.',
      reviewNoGame: 'Эту партию разобрать нельзя.',
      reviewTurn: (n, of, round, a, b) => `Ход ${n} из ${of}, круг ${round}, кости ${a}-${b}`,
      reviewPlayed: 'сыграно',
      reviewBest: 'лучше',
      reviewNothing: 'ничего',
      reviewChance: (before, played, best) =>
        `Шанс на победу: ${before}% до хода, ${played}% после ваших, ${best}% после лучших`,
      reviewLoss: (loss) => `потеряно ${loss} п.`,
      reviewItem: (round, a, b, loss) => `Круг ${round}, ${a}-${b}: потеряно ${loss} п.`,
      reviewOff: 'выход',
    },
  });
  const word = (name, ...args) => {
    const w = language.word(name);
    return typeof w === 'function' ? w(...args) : w;
  };

  const panel = $('review');
  const openButton = $('review-open');
  const again = $('again');
  let module = null;    // the module of the ended run, while its game can be reviewed
  let finished = false;  // the run on show played its game to the end
  let game = null;      // the review's game: {turns, worst}
  let showable = 0;     // turns whose screens the module can bring back
  let turn = 0;
  let shown = null;     // the palette indexes of the screen on show

  // ---- What the module gives, checked: it reviews what the browser's storage kept.
  const isNumber = (v) => typeof v === 'number' && Number.isFinite(v);
  const isMove = (m) => m && [m.from, m.to, m.die].every((v) => Number.isInteger(v)) &&
      m.from >= 1 && m.from <= 24 && m.to >= 1 && m.to <= 25;
  function readGame(text) {
    let json = null;
    try {
      json = JSON.parse(text);
    } catch (e) {
      return null;
    }
    const g = json && json.version === 1 && Array.isArray(json.games) && json.games[0];
    if (!g || !Array.isArray(g.turns) || !Array.isArray(g.worst)) return null;
    const turns = g.turns.filter((t) => t && Number.isInteger(t.round) &&
        Array.isArray(t.dice) && t.dice.length === 2 && t.dice.every(Number.isInteger) &&
        Array.isArray(t.played) && t.played.every(isMove) && Array.isArray(t.best) &&
        t.best.every(isMove) &&
        ['before', 'after_played', 'after_best', 'loss'].every((f) => isNumber(t[f])));
    if (turns.length !== g.turns.length || turns.length === 0) return null;
    const worst = g.worst.filter((i) => Number.isInteger(i) && i >= 0 && i < turns.length);
    return {turns, worst};
  }
  function moduleText(pointer) {
    if (!pointer) return '';
    const heap = module.HEAPU8;
    let end = pointer;
    while (heap[end] !== 0) end++;
    return new TextDecoder().decode(heap.subarray(pointer, end));
  }

  // ---- The panel.
  const plot = $('review-plot');
  const list = $('review-worst');
  const heading = $('review-turn');
  const moves = $('review-moves');
  const chance = $('review-chance');
  const marks = $('review-marks');
  const point = (p) => (p === 25 ? word('reviewOff') : String(p));
  const moveText = (ms) => (ms.length === 0 ? word('reviewNothing') :
      ms.map((m) => `${point(m.from)}-${point(m.to)}`).join(', '));
  const percent = (v) => v.toFixed(1);

  function drawPlot() {
    const lines = $('review-plot-lines');
    lines.replaceChildren();
    const turns = game.turns;
    const w = 300, h = 100;
    const x = (i) => (turns.length === 1 ? w / 2 : (i * w) / (turns.length - 1));
    const y = (v) => h - v;
    const add = (name, attributes, parent = lines) => {
      const e = document.createElementNS(kSvg, name);
      for (const [k, v] of Object.entries(attributes)) e.setAttribute(k, v);
      parent.append(e);
      return e;
    };
    plot.setAttribute('viewBox', `-6 -6 ${w + 12} ${h + 12}`);
    add('line', {x1: 0, y1: y(50), x2: w, y2: y(50), class: 'half'});
    add('polyline', {points: turns.map((t, i) => `${x(i)},${y(t.before)}`).join(' ')});
    turns.forEach((t, i) => {
      const marked = t.loss > kMarkedLoss;
      const c = add('circle', {cx: x(i), cy: y(t.before), r: marked ? 4 : 2,
                               class: (marked ? 'loss' : '') + (i === turn ? ' current' : '')});
      c.dataset.turn = i;
    });
  }

  function drawList() {
    list.replaceChildren();
    if (game.worst.length === 0) {
      const li = document.createElement('li');
      li.textContent = word('reviewNone');
      list.append(li);
      return;
    }
    for (const i of game.worst.slice(0, kListed)) {
      const t = game.turns[i];
      const li = document.createElement('li');
      const b = document.createElement('button');
      b.type = 'button';
      b.dataset.turn = i;
      b.textContent = word('reviewItem', t.round, t.dice[0], t.dice[1], percent(t.loss));
      b.setAttribute('aria-pressed', String(i === turn));
      li.append(b);
      list.append(li);
    }
  }

  // The moves as arrows over the picture, in the screen's own pixels: slot s of a row (1 to 12
  // from the left) spans x 35 s + 13 to 35 s + 47, the bottom row (points 1 to 12) from y 175
  // down, the top row (13 to 24, right to left) above it; off is left of the top row.
  function spot(p) {
    if (p === 25) return [24, 40];
    const slot = p <= 12 ? p : 25 - p;
    return [35 * slot + 30, p <= 12 ? 315 : 35];
  }
  // An arc from point to point, bowed towards the middle of the board, the best moves' further
  // than those played so that the two stay apart where they share a row.
  function drawMarks(t) {
    marks.replaceChildren();
    for (const [kind, ms, bow] of [['best', t.best, 110], ['played', t.played, 55]]) {
      for (const m of ms) {
        const [x1, y1] = spot(m.from);
        const [x2, y2] = spot(m.to);
        const cy = (y1 + y2) / 2 + (y1 + y2 > 350 ? -bow : bow);
        const arc = document.createElementNS(kSvg, 'path');
        arc.setAttribute('d', `M${x1} ${y1}Q${(x1 + x2) / 2} ${cy} ${x2} ${y2}`);
        arc.setAttribute('class', kind);
        arc.setAttribute('marker-end', `url(#review-arrow-${kind})`);
        marks.append(arc);
      }
    }
    placeMarks();
  }
  // Over the 4:3 picture, wherever the canvas letterboxes it.
  function placeMarks() {
    const svg = $('review-over');
    const canvas = $('screen');
    const w = canvas.clientWidth, h = canvas.clientHeight;
    let pw = w, ph = h;
    if (w * 3 >= h * 4) pw = Math.min(w, (h * 4) / 3);
    else ph = Math.min(h, (w * 3) / 4);
    Object.assign(svg.style, {left: `${(w - pw) / 2}px`, top: `${(h - ph) / 2}px`,
                              width: `${pw}px`, height: `${ph}px`});
  }

  function show(i) {
    turn = Math.max(0, Math.min(game.turns.length - 1, i));
    const t = game.turns[turn];
    heading.textContent = word('reviewTurn', turn + 1, game.turns.length, t.round, t.dice[0],
                               t.dice[1]);
    moves.replaceChildren();
    for (const [kind, ms] of [['played', t.played], ['best', t.best]]) {
      const span = document.createElement('span');
      span.className = kind;
      span.textContent = `${word(kind === 'played' ? 'reviewPlayed' : 'reviewBest')}: ` +
          moveText(ms);
      moves.append(span, ' ');
    }
    if (t.loss > 0) {
      const span = document.createElement('span');
      span.className = 'loss';
      span.textContent = word('reviewLoss', percent(t.loss));
      moves.append(span);
    }
    chance.textContent = word('reviewChance', percent(t.before), percent(t.after_played),
                              percent(t.after_best));
    $('review-previous').disabled = turn === 0;
    $('review-next').disabled = turn === game.turns.length - 1;
    drawPlot();
    drawList();
    shown = null;
    if (turn < showable) {
      const at = module._zm_review_screen(turn);
      if (at) shown = module.HEAPU8.slice(at, at + kScreenBytes);
    }
    if (shown) drawMarks(t);
    else marks.replaceChildren();
  }

  function open() {
    if (!module) return;
    if (!game) {
      game = readGame(moduleText(module._zm_review_json()));
      showable = game ? module._zm_review_turns() : 0;
    }
    panel.hidden = false;
    again.hidden = true;
    document.body.classList.add('review-open');
    $('review-over').removeAttribute('hidden');  // an SVG element has no `hidden` property
    $('review-none').hidden = game !== null;
    $('review-body').hidden = game === null;
    if (game) show(game.worst.length ? game.worst[0] : 0);
    $('review-close').focus();
  }
  function close() {
    if (panel.hidden) return;
    panel.hidden = true;
    $('review-over').setAttribute('hidden', '');
    document.body.classList.remove('review-open');
    if (module) module._zm_review_close();
    again.hidden = false;
    openButton.focus();
  }

  $('review-previous').addEventListener('click', () => show(turn - 1));
  $('review-next').addEventListener('click', () => show(turn + 1));
  $('review-close').addEventListener('click', close);
  list.addEventListener('click', (e) => {
    const b = e.target.closest('button');
    if (b) show(Number(b.dataset.turn));
  });
  plot.addEventListener('click', (e) => {
    const c = e.target.closest('circle');
    if (c) show(Number(c.dataset.turn));
  });
  // The page starts a new game on any key or tap after a game; not these.
  openButton.addEventListener('pointerdown', (e) => e.stopPropagation());
  openButton.addEventListener('click', (e) => {
    e.stopPropagation();
    open();
  });
  $('stage').addEventListener('pointerdown', (e) => {
    if (!panel.hidden) e.stopImmediatePropagation();
  }, true);
  addEventListener('keydown', (e) => {
    if (e.ctrlKey || e.altKey || e.metaKey) return;
    if (panel.hidden) {
      // Enter or Space on the Review button is the button's, not a new game's.
      if (document.activeElement === openButton && (e.key === 'Enter' || e.key === ' ')) {
        e.stopImmediatePropagation();
      }
      return;
    }
    e.stopImmediatePropagation();
    const step = {ArrowLeft: -1, ArrowUp: -1, ArrowRight: 1, ArrowDown: 1}[e.key];
    if (step && game) {
      e.preventDefault();
      show(turn + step);
    } else if (e.key === 'Home' && game) {
      e.preventDefault();
      show(0);
    } else if (e.key === 'End' && game) {
      e.preventDefault();
      show(game.turns.length - 1);
    } else if (e.key === 'Escape') {
      e.preventDefault();
      close();
    }
  });
  addEventListener('resize', () => { if (!panel.hidden) placeMarks(); });
  language.onChange(() => { if (!panel.hidden && game) show(turn); });

  return {
    // A run begins: whatever it plays is not reviewed until it has ended.
    begin: () => {
      close();
      module = null;
      finished = false;
      game = null;
      openButton.hidden = true;
    },
    // The run told its verdict: its game was played to the end.
    finished: () => { finished = true; },
    // The run ended, on the play-again screen: its game can be reviewed if it was finished.
    ended: (m) => {
      module = finished && m._zm_review_json ? m : null;
      openButton.hidden = module === null;
    },
    // For the page's tests: the review as the module gave it, and the screen on show.
    json: () => (module ? moduleText(module._zm_review_json()) : ''),
    screen: () => shown,
    turn: () => turn,
  };
})();
