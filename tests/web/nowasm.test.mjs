// A browser without WebAssembly gets a sentence saying so, not a blank page.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {isShown, openGame, pageText, waitInPage} from './support/game.mjs';
import {useBrowser} from './support/session.mjs';

const session = useBrowser();

test('without WebAssembly the page says so instead of starting', async () => {
  const page = await openGame(session.browser, session.url, {noWasm: true});
  await waitInPage(page, () => {
    const e = document.querySelector('#nowasm');
    return e && getComputedStyle(e).display !== 'none' && e.innerText.trim() !== '';
  }, 'the sentence about WebAssembly');
  assert.match(await pageText(page, '#nowasm'), /WebAssembly/);
  assert.equal(await isShown(page, '#start'), false, 'the start screen shows as well');
  await page.close();
});

test('with WebAssembly the sentence stays hidden', async () => {
  const page = await openGame(session.browser, session.url);
  await waitInPage(page, () => window.zemmat?.state === 'start', 'the start screen');
  assert.equal(await isShown(page, '#nowasm'), false);
  await page.close();
});
