// The page in the player's language: chosen for them from the browser's, kept once they choose,
// changeable on a later start screen, followed by the game's own texts; and the how-to-play
// panel. Each test has a browser context of its own, so nothing one stores reaches another.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {isShown, kWidth, openGame, pageScreen, pageText, pressAndSettle, screenDifference, simScreen, startGame, waitForKeyRead, waitInPage} from './support/game.mjs';
import {useBrowser} from './support/session.mjs';

const session = useBrowser();
const kCyrillic = /[\u0400-\u04FF]/;

// A new browser profile's worth of storage, closed with the test.
async function freshContext(t) {
  const context = await session.browser.createBrowserContext();
  t.after(() => context.close());
  return context;
}

// Every word the page shows or gives as a title or label.
function pageWords(page) {
  return page.evaluate(
      () => [document.body.innerText,
             ...[...document.querySelectorAll('[title]')].map((e) => e.title),
             ...[...document.querySelectorAll('[aria-label]')].map(
                 (e) => e.getAttribute('aria-label'))]
                .join('\n'));
}

const chosen = (page) => page.evaluate(
    () => [...document.querySelectorAll('#start [data-lang]')]
              .filter((b) => b.getAttribute('aria-checked') === 'true')
              .map((b) => b.dataset.lang));

// The screen with only the help window's box kept (the rest black): the box covers everything
// under it, whatever the board holds.
function helpBox(screen) {
  const box = new Uint8Array(screen.length);
  for (let y = 100; y <= 230; ++y) {
    box.set(screen.subarray(y * kWidth + 10, y * kWidth + 631), y * kWidth + 10);
  }
  return box;
}

for (const [browserLanguage, lang, startWords] of [
         ['ru-RU', 'ru', /нажмите любую клавишу/],
         ['en-US', 'en', /press any key or tap to start/],
]) {
  test(`a ${browserLanguage} browser gets the page and the game in ${lang}`, async (t) => {
    const page = await openGame(
        await freshContext(t), session.url,
        {language: browserLanguage, query: '?seed=3&keys=space%20space%20f1'});
    await waitInPage(page, () => window.zemmat?.state === 'start', 'the start screen');
    assert.deepEqual(await chosen(page), [lang]);
    assert.equal(await page.evaluate(() => document.documentElement.lang), lang);
    assert.match(await pageText(page, '#start'), startWords);
    if (lang === 'en') assert.doesNotMatch(await pageWords(page), kCyrillic);

    // The game speaks it too: the help window of the same game as the runner's.
    await startGame(page);
    await waitForKeyRead(page);
    const difference = screenDifference(
        `help-${lang}`, await pageScreen(page), simScreen(3, 'space space f1', lang));
    assert.equal(difference, null, difference);
    await page.close();
  });
}

test('the choice is kept, and a later start screen changes it', async (t) => {
  const context = await freshContext(t);
  const page = await openGame(
      context, session.url, {language: 'en-US', query: '?seed=3&keys=space%20space%20esc'});
  await waitInPage(page, () => window.zemmat?.state === 'start', 'the start screen');
  await page.click('#start [data-lang="ru"]');
  assert.equal(await page.evaluate(() => window.zemmat.state), 'start', 'the click started a run');
  assert.match(await pageText(page, '#start'), /нажмите любую клавишу/);

  // Kept over a reload in the same browser, whatever the browser's own language.
  await page.reload({waitUntil: 'load'});
  await waitInPage(page, () => window.zemmat?.state === 'start', 'the start screen again');
  assert.deepEqual(await chosen(page), ['ru']);

  // The scripted keys end the first run with Esc; its "play again" screen offers the choice.
  await startGame(page);
  await waitInPage(page, () => window.zemmat.state === 'ended', 'the run to end');
  assert.ok(await isShown(page, '#again [data-lang="en"]'), 'no choice on the later screen');
  assert.match(await pageText(page, '#again'), /сыграть ещё раз/);
  await page.click('#again [data-lang="en"]');
  assert.equal(await page.evaluate(() => window.zemmat.state), 'ended');
  assert.match(await pageText(page, '#again'), /press any key to play again/);
  assert.doesNotMatch(await pageWords(page), kCyrillic);

  // The next run draws its help window in English. The title takes one key or two, so Space
  // is pressed until the game waits in the human's turn.
  await page.keyboard.press('Enter');
  await waitInPage(page, () => window.zemmat.state === 'running', 'the second run');
  for (let i = 0; i < 50 && !await page.evaluate(() => window.zemmat.waitingForKey); ++i) {
    await page.keyboard.press('Space');
    await page.waitForFunction(() => window.zemmat.waitingForKey, {timeout: 300, polling: 20})
        .catch(() => {});
  }
  await waitForKeyRead(page);
  await pressAndSettle(page, 'F1');
  const difference = screenDifference(
      'help-again-en', helpBox(await pageScreen(page)),
      helpBox(simScreen(3, 'space space f1', 'en')));
  assert.equal(difference, null, difference);

  // A new tab of the same browser starts in English now.
  const second = await openGame(context, session.url, {language: 'ru-RU'});
  await waitInPage(second, () => window.zemmat?.state === 'start', 'the start screen');
  assert.deepEqual(await chosen(second), ['en']);
  await second.close();
  await page.close();
});

test('how to play: open on the first visit, closed after, and the "?" button', async (t) => {
  const page = await openGame(await freshContext(t), session.url, {language: 'en-US'});
  await waitInPage(page, () => window.zemmat?.state === 'start', 'the start screen');
  assert.ok(await isShown(page, '#howto'), 'closed on the first visit');
  const text = await pageText(page, '#howto');
  for (const words
           of [/How to play/, /head/, /anticlockwise/, /double/, /six adjoining/, /bear them off/,
               /Traces/, /F9/]) {
    assert.match(text, words);
  }
  await page.click('#howto-close');
  assert.equal(await isShown(page, '#howto'), false, 'the close button left it open');
  assert.equal(await page.evaluate(() => window.zemmat.state), 'start');

  await page.reload({waitUntil: 'load'});
  await waitInPage(page, () => window.zemmat?.state === 'start', 'the start screen again');
  assert.equal(await isShown(page, '#howto'), false, 'open again on a later visit');
  await page.click('#howto-button');
  assert.ok(await isShown(page, '#howto'), 'the "?" button did not open it');
  assert.equal(
      await page.evaluate(
          () => document.querySelector('#howto-button').getAttribute('aria-expanded')),
      'true');

  // It follows the language, and reading it does not start a run.
  await page.click('#start [data-lang="ru"]');
  assert.match(await pageText(page, '#howto'), /Как играть/);
  await page.click('#howto h2');
  assert.equal(await page.evaluate(() => window.zemmat.state), 'start');

  await page.click('#howto-button');
  assert.equal(await isShown(page, '#howto'), false, 'the "?" button did not close it');
  await page.close();
});
