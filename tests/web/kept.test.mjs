// What the page keeps: a game left at the human's key wait comes back, after a reload or in a
// new tab, on the same screen and plays on as zemmat-sim plays the same keys without a break;
// two tabs never keep over each other's game; storage that is blocked or full does not stop
// play; the record of results is shown and cleared on request; the Undo button takes a move
// back. Each test has a browser context of its own, so nothing one keeps reaches another.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {canvasDifference, isShown, openGame, pageLanguage, pageScreen, pageText,
        pressAndSettle, screenDifference, simScreen, startGame, waitForKeyRead, waitForTones,
        waitInPage} from './support/game.mjs';
import {useBrowser} from './support/session.mjs';

const session = useBrowser();

async function freshContext(t) {
  const context = await session.browser.createBrowserContext();
  t.after(() => context.close());
  return context;
}

const kSeed = 4;
const kBefore = 'space space space';  // the human's first move of the game played
// Played after coming back: a move, the end of the turn, the computer's turn, and on.
const kAfter = [['right', 'ArrowRight'], ['space', 'Space'], ['f9', 'F9'], ['space', 'Space']];
const kQuery = `?seed=${kSeed}&keys=${encodeURIComponent(kBefore)}`;

const chosen = (page) => page.evaluate(
    () => [...document.querySelectorAll('#resume button')]
              .filter((b) => b.getAttribute('aria-pressed') === 'true')
              .map((b) => b.dataset.choice));

// What the page told the player of what it keeps (it logs each note).
const told = (page) => page.zemmatConsole.filter((line) => line.startsWith('info: zemmat:'));

const kept = (page, name) => page.evaluate((n) => localStorage.getItem(n), name);

for (const [leave, comeBack] of [
         ['reload', (page) => page.reload({waitUntil: 'load'}).then(() => page)],
         ['new tab', async (page, context) => {
           await page.close();
           return openGame(context, session.url, {keptGame: true});
         }],
]) {
  test(`left at a key wait (${leave}), the game comes back and plays on`, async (t) => {
    const context = await freshContext(t);
    let page = await openGame(context, session.url, {query: kQuery});
    await startGame(page);
    await waitForKeyRead(page);
    const left = await pageScreen(page);
    const lang = await pageLanguage(page);

    page = await comeBack(page, context);
    await waitInPage(page, () => window.zemmat?.state === 'start', 'the start screen');
    assert.ok(await isShown(page, '#resume'), 'no offer to continue');
    assert.deepEqual(await chosen(page), ['continue'], 'continuing is not the first choice');
    // The game comes back in its own language, whatever the page was set to meanwhile.
    await page.click(`#start [data-lang="${lang === 'en' ? 'ru' : 'en'}"]`);
    await startGame(page);  // any key: the first choice
    assert.equal(await pageLanguage(page), lang, 'the page does not speak the game\'s language');
    await waitForKeyRead(page);
    assert.equal(screenDifference(`kept-${leave}-back`, await pageScreen(page), left), null);
    assert.equal(await canvasDifference(page, left), null);

    for (const [, code] of kAfter) await pressAndSettle(page, code);
    const keys = kBefore + ' ' + kAfter.map(([name]) => name).join(' ');
    assert.equal(screenDifference(`kept-${leave}-on`, await pageScreen(page),
                                  simScreen(kSeed, keys, lang)),
                 null);
    assert.deepEqual(told(page), [], 'the page told of a fault');
  });
}

test('New game instead: arrows choose it, and the kept game is replaced', async (t) => {
  const context = await freshContext(t);
  const page = await openGame(context, session.url, {query: kQuery});
  await startGame(page);
  await waitForKeyRead(page);
  const first = await kept(page, 'zemmat.game');
  assert.match(first, /^zemmat game 1\n/);

  await page.reload({waitUntil: 'load'});
  await waitInPage(page, () => window.zemmat?.state === 'start', 'the start screen');
  await page.keyboard.press('ArrowDown');
  assert.deepEqual(await chosen(page), ['new']);
  await startGame(page);
  // A fresh game after the page's first: the address's seed and keys are not used again. It
  // is kept from the end of its title on.
  await waitForKeyRead(page);
  assert.equal(await kept(page, 'zemmat.game'), first, 'the left game went before the new one began');
  await pressAndSettle(page, 'Space');
  await waitInPage(page, (before) => localStorage.getItem('zemmat.game') !== before,
                   'the new game to be kept', undefined, first);
});

test('two tabs: the newer keeps the game, the older says so and leaves it alone', async (t) => {
  const context = await freshContext(t);
  const older = await openGame(context, session.url, {query: kQuery});
  await startGame(older);
  await waitForKeyRead(older);
  const newer = await openGame(context, session.url, {keptGame: true});
  await startGame(newer);
  await waitForKeyRead(newer);
  await pressAndSettle(newer, 'ArrowRight');
  const newest = await kept(newer, 'zemmat.game');

  await older.bringToFront();
  await pressAndSettle(older, 'ArrowLeft');
  await waitInPage(older, () => !document.querySelector('#kept-note').hidden, 'a note');
  assert.match(await pageText(older, '#kept-note'), /another tab/);
  assert.equal(await kept(older, 'zemmat.game'), newest, 'the older tab kept over the newer');
  assert.equal(await isShown(newer, '#kept-note'), false, 'a note in the newer tab');
});

// Play goes on, with one note, whether the storage refuses to open or to take a write.
for (const [what, blockStorage, note] of [
         ['blocked', () => {
           Object.defineProperty(window, 'localStorage', {
             get() { throw new DOMException('The operation is insecure.', 'SecurityError'); },
           });
         }, /storage is blocked/],
         ['full', () => {
           Storage.prototype.setItem = function() {
             throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
           };
         }, /storage is full/],
]) {
  test(`storage ${what}: play goes on, and the page says so once`, async (t) => {
    const page = await openGame(await freshContext(t), session.url,
                                {query: kQuery, init: [blockStorage]});
    await startGame(page);
    await waitForKeyRead(page);
    assert.ok(await isShown(page, '#kept-note'), 'no note');
    assert.match(await pageText(page, '#kept-note'), note);
    for (const [, code] of kAfter) await pressAndSettle(page, code);
    const keys = kBefore + ' ' + kAfter.map(([name]) => name).join(' ');
    assert.equal(screenDifference(`kept-${what}`, await pageScreen(page),
                                  simScreen(kSeed, keys, await pageLanguage(page))),
                 null);
    assert.equal(told(page).length, 1, `told:\n${told(page).join('\n')}`);
  });
}

const recordRows = (page) => page.evaluate(
    () => [...document.querySelectorAll('#record-table tr')].slice(1).map(
        (row) => [...row.children].map((c) => c.textContent).join(' ')));

test('the record: shown, a game given up counts as lost, cleared once confirmed', async (t) => {
  const context = await freshContext(t);
  const page = await openGame(context, session.url, {query: kQuery, language: 'en-US'});
  await waitInPage(page, () => window.zemmat?.state === 'start', 'the start screen');
  assert.equal(await isShown(page, '#record'), false, 'a record before any game');
  // As an earlier visit left it; a damaged one is not shown.
  await page.evaluate(() => localStorage.setItem('zemmat.record', 'zemmat record 1\noriginal 1'));
  await page.reload({waitUntil: 'load'});
  await waitInPage(page, () => window.zemmat?.state === 'start', 'the start screen');
  assert.equal(await isShown(page, '#record'), false, 'a damaged record shown');
  await page.evaluate(() => localStorage.setItem(
      'zemmat.record', 'zemmat record 1\noriginal 3 2 1 2\nstrong 0 0 0 0\nend\n'));
  await page.reload({waitUntil: 'load'});
  await waitInPage(page, () => window.zemmat?.state === 'start', 'the start screen');
  assert.ok(await isShown(page, '#start #record'), 'no record on the start screen');
  assert.deepEqual(await recordRows(page), ['original 3 2 1 2']);
  assert.deepEqual(await page.$$eval('#record-table tr:first-child > *', (cells) => cells.map(
                       (c) => c.textContent)),
                   ['', 'won', 'lost', 'streak', 'best'], 'the record\'s headings');

  // Given up after the human's first move: lost, and the streak ends.
  await startGame(page);
  await waitForKeyRead(page);
  await page.keyboard.press('Escape');
  await waitInPage(page, () => window.zemmat.state === 'ended', 'the program to end');
  assert.ok(await isShown(page, '#again #record'), 'no record on the play-again screen');
  assert.deepEqual(await recordRows(page), ['original 3 3 0 2']);
  // The record an earlier version kept goes on whole, with the beginner's line added.
  assert.equal(await kept(page, 'zemmat.record'),
               'zemmat record 2\nbeginner 0 0 0 0\noriginal 3 3 0 2\nstrong 0 0 0 0\nend\n');
  assert.equal(await kept(page, 'zemmat.record.bad'), null, 'the earlier record was set aside');
  assert.equal(await kept(page, 'zemmat.game'), null, 'the ended game is still kept');

  // As this version keeps it: every level played, the gentlest first.
  await page.evaluate(() => localStorage.setItem(
      'zemmat.record', 'zemmat record 2\nbeginner 4 1 2 3\noriginal 3 3 0 2\nstrong 0 2 0 0\nend\n'));
  await page.evaluate(() => window.zemmatKept.ended());
  assert.deepEqual(await recordRows(page),
                   ['beginner, F2 hints 4 1 2 3', 'original 3 3 0 2', 'strong, F2 hints 0 2 0 0']);

  await page.click('#record-clear');
  assert.ok(await isShown(page, '#record-ask'), 'clearing does not ask');
  await page.click('#record-no');
  assert.deepEqual(await recordRows(page),
                   ['beginner, F2 hints 4 1 2 3', 'original 3 3 0 2', 'strong, F2 hints 0 2 0 0']);
  await page.click('#record-clear');
  await page.click('#record-yes');
  assert.equal(await isShown(page, '#record'), false, 'the record stays on show');
  assert.equal(await kept(page, 'zemmat.record'), null);
  assert.equal(await page.evaluate(() => window.zemmat.state), 'ended',
               'a press on the record started a game');
});

test('the Undo button takes back the move just played', async (t) => {
  const page = await openGame(await freshContext(t), session.url,
                              {query: `?seed=${kSeed}&keys=space%20space`, touch: true});
  await startGame(page);
  await waitForKeyRead(page);
  const before = await pageScreen(page);
  await pressAndSettle(page, 'Space');
  assert.ok((await pageScreen(page)).some((v, i) => v !== before[i]), 'Space moved nothing');
  const reads = await page.evaluate(() => window.zemmat.keyReads);
  await page.tap('#touch [data-code="Backspace"]');
  await waitForKeyRead(page, reads);
  assert.equal(screenDifference('kept-undo', await pageScreen(page), before), null);
  // Backspace on the keyboard reaches the game too, and not the browser.
  await pressAndSettle(page, 'Space');
  await pressAndSettle(page, 'Backspace');
  assert.equal(screenDifference('kept-undo-key', await pageScreen(page), before), null);
  const backspace = await page.evaluate(() => window.__zemmatKeys.filter(
      (k) => k.code === 'Backspace').at(-1));
  assert.ok(backspace.prevented, 'the browser acted on Backspace too');
  // And Ctrl+Z, as in the window.
  await pressAndSettle(page, 'Space');
  const beforeZ = await page.evaluate(() => window.zemmat.keyReads);
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyZ');
  await page.keyboard.up('Control');
  await waitForKeyRead(page, beforeZ);
  assert.equal(screenDifference('kept-undo-ctrl-z', await pageScreen(page), before), null);
});

// Edited into another game, the kept one plays back astray: thrown out of the turns it had
// reached, told, set aside, and a new game starts on a clean screen.
test('a kept game that does not play back: a note, and a new game', async (t) => {
  const page = await openGame(await freshContext(t), session.url, {query: kQuery});
  await startGame(page);
  await waitForKeyRead(page);
  const edited = (await kept(page, 'zemmat.game'))
                     .replace(/^random (\d+)$/m, (_, n) => `random ${BigInt(n) ^ 1n}`);
  await page.evaluate((text) => localStorage.setItem('zemmat.game', text), edited);

  await page.reload({waitUntil: 'load'});
  await startGame(page);
  await waitInPage(page, () => !document.querySelector('#kept-note').hidden, 'a note');
  assert.match(await pageText(page, '#kept-note'), /could not come back/);
  assert.equal(await kept(page, 'zemmat.game.bad'), edited, 'the game is not set aside');
  // The new game's title, which takes a key once its tones have risen, then its board.
  await waitForTones(page, (heard) => heard.at(-1)?.hz === 600 && heard.at(-1).end !== null,
                     'the title\'s tones');
  await pressAndSettle(page, 'Space');
  assert.equal(await page.evaluate(() => window.zemmat.state), 'running');
  await waitInPage(page, (before) => localStorage.getItem('zemmat.game') !== before,
                   'the new game to be kept', undefined, edited);
  assert.equal(told(page).length, 1, `told:\n${told(page).join('\n')}`);
});
