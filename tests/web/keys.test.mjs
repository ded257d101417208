// Keys as the page takes them: by touch, by physical position whatever the layout, and kept
// from the browser's own uses (focus moves, help, scrolling).
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {keyReads, openGame, pageLanguage, pageScreen, pressAndSettle, screenDifference,
        simScreen, startGame, waitForKeyRead} from './support/game.mjs';
import {useBrowser} from './support/session.mjs';

const session = useBrowser();

async function openReplay(seed, keys, options = {}) {
  const query = `?seed=${seed}&keys=${encodeURIComponent(keys)}`;
  const page = await openGame(session.browser, session.url, {query, ...options});
  await startGame(page, {tap: options.touch});
  await waitForKeyRead(page);
  return page;
}

async function assertScreenIs(page, name, seed, keys) {
  const expected = simScreen(seed, keys, await pageLanguage(page));
  assert.equal(screenDifference(name, await pageScreen(page), expected), null,
               `the page differs from zemmat-sim --seed ${seed} --keys "${keys}"`);
}

test('the touch keys move the cursor and play a move like the keyboard', async () => {
  const codes = ['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Home', 'End', 'Space', 'Tab',
                 'F1', 'F9', 'Escape'];
  const page = await openReplay(4, 'space space space', {width: 400, height: 800, touch: true});
  for (const code of codes) {
    assert.ok(await page.$(`#touch button[data-code="${code}"]`), `no touch key for ${code}`);
  }
  const tap = async (code) => {
    const before = await keyReads(page);
    await page.tap(`#touch button[data-code="${code}"]`);
    await waitForKeyRead(page, before);
  };
  await tap('ArrowRight');
  await tap('ArrowRight');
  await assertScreenIs(page, 'touch-cursor', 4, 'space space space right right');
  // The second move, then the computer's second turn.
  await tap('Space');
  await assertScreenIs(page, 'touch-move', 4, 'space space space right right space');
  await page.close();
});

test('F1 opens the help, a key of another layout closes it by its position', async () => {
  const page = await openReplay(7, 'space space');
  await pressAndSettle(page, 'F1');
  await assertScreenIs(page, 'help-open', 7, 'space space f1');
  // The key left of W under a Russian layout: its character is not one the game knows.
  const cdp = await page.createCDPSession();
  const before = await keyReads(page);
  const key = {code: 'KeyQ', key: 'й', windowsVirtualKeyCode: 81, nativeVirtualKeyCode: 81};
  await cdp.send('Input.dispatchKeyEvent', {type: 'keyDown', text: 'й', unmodifiedText: 'й',
                                            ...key});
  await cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', ...key});
  await waitForKeyRead(page, before);
  await assertScreenIs(page, 'help-closed', 7, 'space space');
  await page.close();
});

test('keys the game reads stay with the game: Tab keeps the focus, nothing scrolls', async () => {
  // Tab at the human's first move swaps the dice.
  const page = await openReplay(1, 'space space', {width: 500, height: 300});
  const focused = () => page.evaluate(() => {
    const e = document.activeElement;
    return e ? `${e.tagName}#${e.id}` : 'none';
  });
  const focus = await focused();
  await pressAndSettle(page, 'Tab');
  assert.equal(await focused(), focus, 'Tab moved the focus');
  await assertScreenIs(page, 'tab', 1, 'space space tab');
  for (const code of ['ArrowDown', 'Space', 'End', 'ArrowUp', 'F1', 'Escape']) {
    await page.keyboard.press(code);
  }
  // The first key was the start screen's.
  const keys = (await page.evaluate(() => window.__zemmatKeys)).slice(1);
  assert.equal(keys.length, 7);
  const taken = keys.filter((k) => !k.prevented).map((k) => k.code);
  assert.deepEqual(taken, [], 'keys the browser also acted on');
  assert.equal(await page.evaluate(() => window.scrollY), 0, 'the page scrolled');
  await page.close();
});
