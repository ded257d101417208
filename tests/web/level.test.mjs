// The beginner level on the page, in each language: its button comes first in the level row,
// brings up the F2 key's button, is remembered, and starts a run the program plays at beginner
// (the game it keeps says so). The game comes back at its own level whatever the row says
// meanwhile, and its result goes into the record's beginner line, shown under its own word.
// Each language has a browser context of its own, so nothing one keeps reaches the other.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {isShown, openGame, pageText, pressAndSettle, startGame, waitForKeyRead,
        waitInPage} from './support/game.mjs';
import {useBrowser} from './support/session.mjs';

const session = useBrowser();

const kept = (page, name) => page.evaluate((n) => localStorage.getItem(n), name);
const f2Shown = (page) => page.$eval('#f2', (b) => b.offsetParent !== null);
const pressed = (page) => page.$$eval(
    '#level button', (buttons) => buttons.filter((b) => b.getAttribute('aria-pressed') === 'true')
                                      .map((b) => b.dataset.level));
const toStart = (page) => waitInPage(page, () => window.zemmat?.state === 'start',
                                     'the start screen');

for (const [lang, accept, word] of [['en', 'en-US', 'beginner, F2 hints'],
                                    ['ru', 'ru-RU', 'начинающий, подсказки F2']]) {
  test(`${lang}: the beginner button starts, keeps and records a beginner game`, async (t) => {
    const context = await session.browser.createBrowserContext();
    t.after(() => context.close());
    // The title's two keys, then a move: a game given up after it counts as lost.
    const page = await openGame(context, session.url, {
      query: `?seed=4&keys=${encodeURIComponent('space space space')}`, language: accept});
    await toStart(page);
    assert.deepEqual(await page.$$eval('#level button', (bs) => bs.map((b) => b.dataset.level)),
                     ['beginner', 'original', 'strong'], 'the level row\'s order');
    assert.equal(await pageText(page, '#level [data-level="beginner"]'), word);
    assert.deepEqual(await pressed(page), ['original'], 'the level before any choice');
    assert.equal(await f2Shown(page), false, 'an F2 button at the original level');

    await page.click('#level [data-level="beginner"]');
    assert.deepEqual(await pressed(page), ['beginner']);
    assert.ok(await f2Shown(page), 'no F2 button at beginner');
    assert.equal(await kept(page, 'zemmat-level'), 'beginner');
    await startGame(page);
    await waitForKeyRead(page);
    assert.match(await kept(page, 'zemmat.game'), new RegExp(`^zemmat game 1\nlevel beginner\n` +
                                                             `lang ${lang}\n`));

    // Back on the page: beginner is still the choice, and the kept game is offered as one.
    await page.reload({waitUntil: 'load'});
    await toStart(page);
    assert.deepEqual(await pressed(page), ['beginner'], 'the choice is not remembered');
    assert.ok(await isShown(page, '#resume-level'));
    assert.equal(await pageText(page, '#resume-level'), word);
    // The row set to original meanwhile: the game that comes back is still a beginner game,
    // and F2 still hints in it.
    await page.click('#level [data-level="original"]');
    assert.equal(await f2Shown(page), false);
    await startGame(page);
    await waitForKeyRead(page);
    assert.ok(await f2Shown(page), 'no F2 button in the beginner game that came back');
    await pressAndSettle(page, 'ArrowRight');
    assert.match(await kept(page, 'zemmat.game'), /^zemmat game 1\nlevel beginner\n/);

    await page.keyboard.press('Escape');
    await waitInPage(page, () => window.zemmat.state === 'ended', 'the program to end');
    assert.equal(await kept(page, 'zemmat.record'),
                 'zemmat record 2\nbeginner 0 1 0 0\noriginal 0 0 0 0\nstrong 0 0 0 0\nend\n');
    assert.deepEqual(
        await page.$$eval('#again #record-table tr', (rows) => rows.slice(1).map(
            (row) => [...row.children].map((c) => c.textContent).join(' '))),
        [`${word} 0 1 0 0`]);
  });
}
