// The status line under the board, which a screen reader reads out: a scripted whole game's
// rolls, moves, a refused move, the ends of the turns and the verdict, in both languages, in
// the order zemmat-sim's trace of the same game has them.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {test} from 'node:test';

import {kSim, openGame, startGame, waitInPage} from './support/game.mjs';
import {useBrowser} from './support/session.mjs';

const session = useBrowser();

// Round 1: the human's first die from the head, then Home and Space: a second checker from the
// head, which the head rule refuses; F9 ends the turn. Then F9 every turn until the computer
// has borne off all its checkers.
const kKeys = `space space space home space ${Array(60).fill('f9').join(' ')}`;

// 1 to 24 along the human's route, 25 off the board.
const point = (p) => (p === 'off' ? 25 : p[0] === 1 ? p[1] : 12 + p[1]);

// The sentences the trace's events should read as, in English.
function expectedEnglish(trace) {
  const lines = [];
  const who = (player) => (player === 1 ? 'You' : 'Computer');
  for (const e of trace) {
    if (e.event === 'roll') {
      const [a, b] = e.dice;
      const you = e.player === 1;
      lines.push(a === b ? `${you ? 'You roll' : 'Computer rolls'} double ${a}: four moves.`
                         : `${you ? 'You roll' : 'Computer rolls'} ${a} and ${b}.`);
    } else if (e.event === 'move') {
      const to = point(e.to);
      lines.push(to === 25 ? `${who(e.player)}: ${point(e.from)} off with a ${e.die}.`
                           : `${who(e.player)}: ${point(e.from)} to ${to}.`);
    } else if (e.event === 'turn_end') {
      const you = e.player === 1;
      lines.push({moves: you ? 'Your turn ends.' : 'Computer\'s turn ends.',
                  f9: 'You end your turn.',
                  no_move: you ? 'No move for your next die: your turn ends.'
                               : 'Computer has no move: its turn ends.'}[e.reason]);
    } else if (e.event === 'swap' && e.player === 1) {
      // The script has no Tab: each is the exchange of a first die with no move.
      const [a, b] = e.dice;
      lines.push(a === b ? `No move for a ${a}.` : `No move for the ${b}: dice swapped, ${a} first.`);
    } else if (e.event === 'end') {
      lines.push(`${e.winner === 1 ? 'You win.' : 'The computer wins.'} ${e.verdict.trim()}`);
    }
  }
  return lines;
}

function simTrace(lang) {
  const out = execFileSync(kSim, ['--seed', '1', '--keys', kKeys, '--lang', lang, '--trace', '-'],
                           {encoding: 'utf8'});
  return out.trim().split('\n').map((line) => JSON.parse(line));
}

async function playScripted(lang) {
  const page = await openGame(session.browser, session.url,
                              {query: `?seed=1&keys=${encodeURIComponent(kKeys)}`});
  await page.click(`#start [data-lang="${lang}"]`);
  await startGame(page);
  await waitInPage(page, () => window.zemmat.state === 'ended', 'the end of the game', 300000);
  const log = await page.evaluate(() => window.zemmatA11y.log);
  const status = await page.$eval('#status', (e) => ({
    role: e.getAttribute('role'), live: e.getAttribute('aria-live'), text: e.textContent}));
  await page.close();
  return {log, status};
}

test('English: every roll, move, refusal, turn end and the verdict, in order', async () => {
  const trace = simTrace('en');
  const {log, status} = await playScripted('en');
  const expected = expectedEnglish(trace);
  // The refused second checker from the head, after the human's first move of round 1.
  const refusedAt = expected.indexOf('You: 1 to 5.') + 1;
  assert.ok(refusedAt > 0, 'the script no longer moves from the head by 4 in round 1');
  expected.splice(refusedAt, 0, 'Refused: 1 with a 5.');
  assert.deepEqual(log, expected);
  assert.deepEqual({role: status.role, live: status.live}, {role: 'status', live: 'polite'});
  assert.equal(status.text, expected.at(-1), 'the status line does not end with the verdict');
});

test('Russian: the same game in Russian words', async () => {
  const trace = simTrace('ru');
  const {log} = await playScripted('ru');
  assert.equal(log.length, expectedEnglish(trace).length + 1);
  assert.deepEqual(log.slice(0, 9), [
    'Кубики компьютера: 1 и 5.', 'Компьютер: с 13 на 14.', 'Компьютер: с 14 на 19.',
    'Ход компьютера окончен.', 'Ваши кубики: 4 и 5.', 'Вы: с 1 на 5.', 'Нельзя: с 1 на 5.',
    'Вы закончили ход.', 'Кубики компьютера: 3 и 5.']);
  assert.ok(log.some((line) => /^Компьютер: с \d+ за доску на \d\.$/.test(line)), 'no bear-off');
  const verdict = trace.at(-1).verdict.trim();
  assert.equal(log.at(-1), `Выиграл компьютер. ${verdict}`);
});
