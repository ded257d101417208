// The review of a finished game in the page: the play-again screen offers it, its JSON is
// zemmat-sim's for the same trace, and each turn it steps to, by key or by tap, shows on the
// canvas the very screen the game drew at that turn's first key wait. The test has a browser
// context of its own: the game it finishes is kept in the page's storage.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';

import {canvasDifference, isShown, kOutDir, kSim, openGame, pageScreen, startGame,
        waitInPage} from './support/game.mjs';
import {useBrowser} from './support/session.mjs';

const session = useBrowser();

// A move and the end of every turn: the computer wins in a few seconds, and the player's turns
// have moves to review.
const kKeys = `space space ${Array(70).fill('space f9').join(' ')}`;

// Notes, at the first key read after each of the player's rolls, the screen the game drew.
function recordTurnScreens() {
  const a11y = window.zemmatA11y;
  const announce = a11y.announce;
  let rolled = false;
  window.__turnScreens = [];
  a11y.announce = (kind, side, ...rest) => {
    if (kind === 1 && side === 1) rolled = true;  // the player's roll (src/host/web/announce.h)
    return announce(kind, side, ...rest);
  };
  let reads = window.zemmat.keyReads;
  Object.defineProperty(window.zemmat, 'keyReads', {
    get: () => reads,
    set: (n) => {
      reads = n;
      if (rolled) window.__turnScreens.push(window.zemmat.screen());
      rolled = false;
    },
  });
}

// The turn on show, and whether its screen is the one the game drew then.
const onShow = (page) => page.evaluate(() => {
  const turn = window.zemmatReview.turn();
  const shown = window.zemmatReview.screen();
  const drawn = window.__turnScreens[turn];
  const same = shown !== null && drawn !== undefined && shown.length === drawn.length &&
      shown.every((v, i) => v === drawn[i]);
  return {turn, same};
});

test('a finished game is reviewed as zemmat-sim reviews it, and each turn shows its screen',
     async (t) => {
       const context = await session.browser.createBrowserContext();
       t.after(() => context.close());
       const page = await openGame(context, session.url,
                                   {query: `?seed=2&keys=${encodeURIComponent(kKeys)}`,
                                    touch: true});
       await waitInPage(page, () => window.zemmat?.state === 'start', 'the start screen');
       await page.evaluate(recordTurnScreens);
       await startGame(page);
       await waitInPage(page, () => window.zemmat.state === 'ended', 'the end of the game');
       assert.ok(await isShown(page, '#review-open'), 'no Review on the play-again screen');

       // The same figures as the runner's for the trace the page kept.
       const trace = await page.evaluate(
           () => localStorage.getItem('zemmat.trace-' + localStorage.getItem('zemmat.traces').trim()));
       fs.mkdirSync(kOutDir, {recursive: true});
       const file = path.join(kOutDir, 'review-trace.jsonl');
       fs.writeFileSync(file, trace);
       const json = await page.evaluate(() => window.zemmatReview.json());
       assert.equal(json, execFileSync(kSim, ['--review', file, '--json'], {encoding: 'utf8'}));
       const turns = JSON.parse(json).games[0].turns.length;
       assert.equal(await page.evaluate(() => window.__turnScreens.length), turns,
                    'a screen noted for each turn reviewed');

       // Opened by a tap, on the worst turn; stepped through by key, from the first to the last.
       await page.tap('#review-open');
       assert.ok(await isShown(page, '#review'));
       assert.ok(!(await isShown(page, '#again')));
       // (An SVG path has no client rects of its own in chromium.)
       assert.ok(await isShown(page, '#review-over'));
       assert.ok(await page.$('#review-over path'), 'no moves marked over the canvas');
       assert.deepEqual((await onShow(page)).same, true);
       await page.keyboard.press('Home');
       for (let turn = 0; turn < turns; ++turn) {
         assert.deepEqual(await onShow(page), {turn, same: true});
         await page.keyboard.press('ArrowRight');
       }
       assert.equal((await onShow(page)).turn, turns - 1, 'stepped past the last turn');
       const last = await page.evaluate(() => Array.from(window.zemmatReview.screen()));
       assert.equal(await canvasDifference(page, Uint8Array.from(last)), null);

       // By tap: back a turn, and a turn from the list of losses.
       await page.tap('#review-previous');
       assert.deepEqual(await onShow(page), {turn: turns - 2, same: true});
       const listed = await page.$('#review-worst button');
       if (listed) {
         const chosen = Number(await listed.evaluate((b) => b.dataset.turn));
         await listed.tap();
         assert.deepEqual(await onShow(page), {turn: chosen, same: true});
       }

       // Esc closes it: the play-again screen, and the game's own last screen on the canvas.
       await page.keyboard.press('Escape');
       assert.ok(!(await isShown(page, '#review')));
       assert.ok(await isShown(page, '#again'));
       assert.equal(await page.evaluate(() => window.zemmat.state), 'ended',
                    'closing the review started a game');
       assert.equal(await canvasDifference(page, await pageScreen(page)), null);

       // In the other language, opened from the keyboard.
       await page.click('#again [data-lang="ru"]');
       await page.focus('#review-open');
       await page.keyboard.press('Enter');
       assert.ok(await isShown(page, '#review'));
       assert.match(await page.evaluate(() => document.querySelector('#review-turn').textContent),
                    /^Ход \d+ из \d+/);
       assert.deepEqual(page.zemmatConsole.filter((l) => l.startsWith('error')), []);
       await page.close();
     });
