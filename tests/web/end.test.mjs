// Esc: the rising jingle, the last screen kept with an offer to play again, and a key that
// starts a fresh run.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {canvasDifference, gameState, isShown, openGame, pageScreen, pageText, startGame, tones, waitForKeyRead,
        waitInPage} from './support/game.mjs';
import {describeTones} from './support/tones.mjs';
import {useBrowser} from './support/session.mjs';
import {installVirtualTime} from './support/virtual_time.mjs';

const session = useBrowser();

test('Esc plays the rising jingle, then a key starts a new game', async () => {
  const query = `?seed=1&keys=${encodeURIComponent('space space')}`;
  // The jingle is timed on the page's virtual clock: each tone's length is the program's, not
  // how late a loaded machine wakes the page's timers.
  const page = await openGame(session.browser, session.url, {query, init: [installVirtualTime]});
  await startGame(page);
  await waitForKeyRead(page);
  const board = await pageScreen(page);
  const before = (await tones(page)).length;
  await page.evaluate(() => window.__virtualTime.engage({late: 0, away: null}));

  await page.keyboard.press('Escape');
  await waitInPage(page, () => window.zemmat.state === 'ended', 'the program to end');
  const jingle = (await tones(page)).slice(before);
  const heard = describeTones(jingle);
  assert.deepEqual(jingle.map((t) => t.hz), [500, 750, 1000], `tones after Esc:\n${heard}`);
  for (const [i, t] of jingle.entries()) {
    const ms = (t.end - t.start) * 1000;
    assert.ok(Math.abs(ms - 100) <= 5, `tone ${t.hz} Hz lasts ${ms.toFixed(1)} ms:\n${heard}`);
    if (i > 0) {
      const gap = (t.start - jingle[i - 1].end) * 1000;
      assert.ok(Math.abs(gap) <= 2, `${gap.toFixed(1)} ms between tones:\n${heard}`);
    }
  }

  assert.ok(await isShown(page, '#again'), 'no offer to play again');
  assert.match(await pageText(page, '#again'), /press any key to play again/);
  assert.equal(await canvasDifference(page, board), null, 'the last screen is not kept');

  await page.keyboard.press('Enter');
  await waitInPage(page, () => window.zemmat.state === 'running', 'a new run');
  assert.equal(await isShown(page, '#again'), false, 'the offer stays');
  // The new run starts with the title: its first tone, and a new picture.
  await waitInPage(page, () => window.__zemmatAudio.filter((e) => e.what === 'freq' &&
                                                           e.value === 30).length >= 2,
                   'the title tone of the new run');
  assert.ok((await pageScreen(page)).some((v, i) => v !== board[i]), 'the board stays');
  assert.equal(await gameState(page), 'running');
  await page.close();
});
