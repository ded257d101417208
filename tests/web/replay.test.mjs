// Same seed and keys, same screen: a page opened with ?seed=N&keys=... stops at the first key
// read its script cannot answer with the screen zemmat-sim shows for the same seed and keys,
// pixel for pixel, and its canvas holds what our scaler makes of that screen at the canvas's
// size, at any page size and pixel ratio, also after the page is resized while the program
// waits for a key.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {canvasDifference, openGame, pageLanguage, pageScreen, screenDifference, simScreen,
        startGame, waitForCanvasFit, waitForKeyRead} from './support/game.mjs';
import {useBrowser} from './support/session.mjs';

const sessions = {1: useBrowser(), 3: useBrowser({scale: 3})};

const kCases = [
  {name: 'computer-first-turn', seed: 1, keys: 'space space'},
  {name: 'human-move', seed: 4, keys: 'space space space right right', width: 1000, height: 700},
  // A phone held upright, with a HiDPI screen.
  {name: 'help-window', seed: 7, keys: 'space space f1', width: 390, height: 700, scale: 3},
  // The strong computer: its turns and the hints (F2) the human's moves follow, from the
  // engine as the page's WebAssembly runs it.
  {name: 'strong', seed: 1, keys: 'space space f2 space f2 space f2 space f2 space f2',
   level: 'strong'},
];

for (const c of kCases) {
  test(`${c.name}: seed ${c.seed}, keys "${c.keys}"`, async () => {
    const query = `?seed=${c.seed}&keys=${encodeURIComponent(c.keys)}`;
    const session = sessions[c.scale ?? 1];
    const page = await openGame(session.browser, session.url,
                                {query, width: c.width, height: c.height});
    if (c.level) await page.click(`#level button[data-level="${c.level}"]`);
    await startGame(page);
    // This run has its level; the pages of the other cases start at the default.
    if (c.level) await page.evaluate(() => localStorage.removeItem('zemmat-level'));
    await waitForKeyRead(page);
    const screen = await pageScreen(page);
    const computer = c.level === 'strong' ? 'engine' : 'original';
    const expected = simScreen(c.seed, c.keys, await pageLanguage(page), computer);
    assert.equal(screenDifference(c.name, screen, expected), null);
    await waitForCanvasFit(page);
    assert.equal(await canvasDifference(page, screen), null);
    // A new page size while the program waits for a key: the picture follows at once.
    await page.setViewport({width: 700, height: 420, deviceScaleFactor: 0});
    await waitForCanvasFit(page);
    assert.equal(await canvasDifference(page, screen), null, 'after a resize');
    await page.close();
  });
}
