// Scripted runs (?keys=) give way to the player: a real key or a tap ends the replay and the
// player goes on from there; a script longer than the page replays is refused with a warning.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {keyReads, openGame, pageScreen, startGame, waitForKeyRead, waitInPage} from './support/game.mjs';
import {useBrowser} from './support/session.mjs';

const session = useBrowser();

// The title's two keys, then the cursor sent right again and again: each press at the end of
// the row beeps for 300 ms, so the whole script would take minutes.
const kRights = 1000;
const kLongRun = ['space', 'space', ...Array(kRights).fill('right')].join(' ');

async function openLongRun(touch = false) {
  const page = await openGame(
      session.browser, session.url, {query: `?seed=1&keys=${encodeURIComponent(kLongRun)}`, touch});
  await startGame(page, {tap: touch});
  await waitInPage(page, () => window.zemmat.keyReads > 5, 'the script to be under way');
  return page;
}

test('a real key during a scripted run ends it: Esc ends the game', async () => {
  const page = await openLongRun();
  await page.keyboard.press('Escape');
  await waitInPage(page, () => window.zemmat.state === 'ended', 'Esc to end the program');
  assert.ok(await keyReads(page) < kRights, 'the whole script ran first');
  await page.close();
});

test('a tap during a scripted run ends it, and the player\'s keys go on from there', async () => {
  const page = await openLongRun(true);
  await page.tap('#stage');
  const reads = await keyReads(page);
  await waitForKeyRead(page, reads - 1);
  const stopped = await keyReads(page);
  assert.ok(stopped < kRights, 'the whole script ran first');
  // F1: the help window over the board, from the player.
  const board = await pageScreen(page);
  await page.keyboard.press('F1');
  await waitForKeyRead(page, stopped);
  assert.ok((await pageScreen(page)).some((v, i) => v !== board[i]), 'F1 was not taken');
  await page.close();
});

test(
    'a script longer than 2000 keys is refused with a warning, and the game starts as usual',
    async () => {
      const keys = Array(2001).fill('space').join(' ');
      const page = await openGame(
          session.browser, session.url, {query: `?seed=1&keys=${encodeURIComponent(keys)}`});
      await startGame(page);
      // No scripted key ends the circles early: all twenty tones rise.
      await waitInPage(
          page, () => window.__zemmatAudio.some((e) => e.what === 'freq' && e.value === 600),
          'the title\'s last tone');
      assert.equal(await keyReads(page), 0, 'a scripted key was read');
      const warnings = page.zemmatConsole.filter((line) => line.startsWith('warn'));
      assert.ok(
          warnings.some((line) => /\?keys= has 2001 keys, more than the 2000/.test(line)),
          `warnings: ${warnings.join('\n')}`);
      await page.close();
    });
