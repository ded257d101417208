// The page as a person meets it: the start screen, a key, the title animating with its rising
// tones, a key, the board.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {canvasDifference, isShown, openGame, pageScreen, pageText, pressAndSettle,
        simScreen, startGame, tones, waitForTones, waitInPage} from './support/game.mjs';
import {describeTones} from './support/tones.mjs';
import {useBrowser} from './support/session.mjs';

const session = useBrowser();

test('start screen, title with its tones, then the board', async () => {
  const page = await openGame(session.browser, session.url);

  // Nothing runs before the first key: sound may not start without a gesture.
  await waitInPage(page, () => window.zemmat?.state === 'start', 'the start screen');
  assert.ok(await isShown(page, '#start'), 'the start screen is not shown');
  assert.match(await pageText(page, '#start'), /press any key or tap to start/);
  // Nothing of the sound is opened before the first key: opening the device is a long task,
  // which at load would hold up a tap on a slow phone.
  await waitInPage(page, () => window.zemmat.state === 'start' && document.readyState === 'complete',
                   'the page to load');
  assert.equal(await page.evaluate(() => window.__zemmatAudio.some((e) => e.what === 'gain')),
               false, 'sound opened at load');
  assert.deepEqual(await tones(page), [], 'sound before the first key');
  assert.equal(await page.evaluate(() => window.zemmat.keyReads), 0);

  await startGame(page);
  assert.equal(await isShown(page, '#start'), false, 'the start screen stays after the key');
  await waitInPage(page, () => window.__zemmatAudio.some((e) => e.what === 'gain'),
                   'the key to open the sound');

  // The growing ellipses, each with its tone 30 Hz higher, then silence for the words. Each
  // tone lasts until the next ellipse, which the page draws a frame later: tones scheduled
  // all at once would have no length.
  await waitInPage(page, () => window.__zemmatAudio.some((e) => e.what === 'freq' &&
                                                               e.value === 600),
                   'the title tones up to 600 Hz');
  // The silence after the last ellipse follows in the same frame or the next.
  const heard = await waitForTones(page, (t) => t.length > 0 && t.at(-1).end !== null,
                                   'the title tone to stop');
  const expected = Array.from({length: 20}, (_, i) => 30 * (i + 1));
  assert.deepEqual(heard.map((t) => t.hz), expected, `title tones:\n${describeTones(heard)}`);
  assert.ok(heard.at(-1).end !== null, 'the last title tone never stops');
  for (let i = 1; i < heard.length; ++i) {
    assert.ok(heard[i].start - heard[i - 1].end < 0.002,
              `a gap between the title tones:\n${describeTones(heard)}`);
  }

  // The scattered words keep changing the screen until a key.
  const first = await pageScreen(page);
  await waitInPage(page, (before) => {
    const now = window.zemmat.screen();
    return now.some((v, i) => v !== before[i]);
  }, 'the title to animate', undefined, Array.from(first));
  const second = await pageScreen(page);
  assert.ok(new Set(second).size > 3, 'the title screen is nearly empty');

  // One key ends the words; the computer plays its first turn and the human's key is awaited.
  await pressAndSettle(page, 'Space');
  // The checkers and dice depend on the random numbers the title took; the board around them
  // does not.
  const board = await pageScreen(page);
  const reference = simScreen(1, 'space space');
  const same = board.filter((v, i) => v === reference[i]).length / board.length;
  assert.ok(same > 0.9, `only ${(100 * same).toFixed(1)} % of the screen is the board's`);
  assert.equal(await canvasDifference(page, board), null);
  await page.close();
});
