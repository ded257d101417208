// One local server and one browser for a test file's tests.
import fs from 'node:fs';
import path from 'node:path';
import {after, before} from 'node:test';

import {launchBrowser} from './browser.mjs';
import {kWebDir} from './game.mjs';
import {serveFolder} from './server.mjs';

// Registers the set-up and tear-down; the returned object has `browser` and `url` once the
// tests run. Options go to launchBrowser.
export function useBrowser(options = {}) {
  const session = {browser: null, url: null};
  let server = null;
  before(async () => {
    for (const name of ['index.html', 'lang.js', 'howto.js', 'a11y.js', 'kept.js', 'review.js',
                        'zemmat.js', 'zemmat.wasm']) {
      if (!fs.existsSync(path.join(kWebDir, name))) {
        throw new Error(`${kWebDir}/${name} is missing: run make web`);
      }
    }
    server = await serveFolder(kWebDir);
    session.url = server.url;
    session.browser = await launchBrowser(options);
  });
  after(async () => {
    await session.browser?.close();
    await server?.close();
  });
  return session;
}
