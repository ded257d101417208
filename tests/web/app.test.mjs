// The page as an app: Chromium finds it installable with the game's own icons, one visit is
// enough for the game to play with no network, a new build on the server is what the next
// visit shows and the only build kept, and a page opened from a file still says why it cannot
// play.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {test} from 'node:test';
import {fileURLToPath, pathToFileURL} from 'node:url';

import {launchBrowser} from './support/browser.mjs';
import {kPatience, kWebDir, openGame, pageScreen, pageText, pressAndSettle, screenDifference, simScreen, startGame, waitForKeyRead, waitInPage} from './support/game.mjs';
import {serveFolder} from './support/server.mjs';
import {useBrowser} from './support/session.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const session = useBrowser();

// Waits until the page's service worker has cached the page's files and taken over.
async function waitForWorker(page) {
  await waitInPage(page, async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return registration?.active?.state === 'activated';
  }, 'the service worker to cache the page');
}

const cacheNames = (page) => page.evaluate(() => caches.keys());

// Plays from the start screen to the board and one move of the player's, as zemmat-sim does.
async function playToTheBoard(page) {
  // A reload after an earlier play finds that game kept, and offers it first: a new one.
  await waitInPage(page, () => window.zemmat?.state === 'start', 'the start screen');
  if (await page.evaluate(() => !document.querySelector('#resume').hidden)) {
    await page.keyboard.press('ArrowDown');
  }
  await startGame(page);
  await waitForKeyRead(page);
  assert.equal(
      screenDifference('app-board', await pageScreen(page), simScreen(1, 'space space')), null,
      'the board differs from zemmat-sim --seed 1 --keys "space space"');
  await pressAndSettle(page, 'Space');
  assert.equal(
      screenDifference('app-move', await pageScreen(page), simScreen(1, 'space space space')), null,
      'the move differs from zemmat-sim --seed 1 --keys "space space space"');
}
const kQuery = `?seed=1&keys=${encodeURIComponent('space space')}`;

// A browser of its own on a server of its own, which the test may stop.
async function withOwnServer(folder, body) {
  const server = await serveFolder(folder);
  const browser = await launchBrowser();
  try {
    await body(server, browser);
  } finally {
    await browser.close();
    await server.close();
  }
}

async function goOffline(page, server) {
  await server.close();
  await page.setOfflineMode(true);
}

test('Chromium finds the page installable, and every icon it names loads', async () => {
  const page = await openGame(session.browser, session.url);
  await waitForWorker(page);
  const cdp = await page.createCDPSession();
  const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);

  const {url, errors, data} = await cdp.send('Page.getAppManifest');
  assert.deepEqual(errors, [], 'the manifest has errors');
  const manifest = JSON.parse(data);
  assert.equal(manifest.name, 'Zemmat');
  assert.ok(manifest.short_name, 'no short name');
  assert.ok(['standalone', 'fullscreen'].includes(manifest.display), manifest.display);
  for (const key of ['start_url', 'background_color', 'theme_color']) {
    assert.ok(manifest[key], `no ${key}`);
  }
  const purposes = (size) =>
      manifest.icons.filter((i) => i.sizes === `${size}x${size}`).map((i) => i.purpose ?? 'any');
  assert.ok(purposes(192).includes('any') && purposes(512).includes('any'), 'no 192 or 512 icon');
  assert.ok(purposes(512).includes('maskable'), 'no maskable icon');

  // The manifest's icons and the page's own: each loads, as large as it says.
  const icons = manifest.icons.map((i) => ({src: new URL(i.src, url).href, sizes: i.sizes}));
  icons.push(...await page.evaluate(
      () => Array.from(
          document.querySelectorAll('link[rel="icon"], link[rel="apple-touch-icon"]'),
          (link) => ({src: link.href, sizes: link.sizes.value}))));
  assert.ok(icons.length >= 6, `only ${icons.length} icons`);
  for (const icon of icons) {
    const size = await page.evaluate(async (src) => {
      const image = new Image();
      image.src = src;
      try {
        await image.decode();
      } catch {
        return 'none';
      }
      return `${image.naturalWidth}x${image.naturalHeight}`;
    }, icon.src);
    assert.equal(size, icon.sizes, `${icon.src} is ${size}`);
  }
  await page.close();
});

test(
    'after one visit the game plays with no network, from the start screen to the board',
    async () => {
      await withOwnServer(kWebDir, async (server, browser) => {
        const page = await openGame(browser, server.url, {query: kQuery});
        await waitForWorker(page);
        await goOffline(page, server);
        await page.reload({waitUntil: 'load'});
        await playToTheBoard(page);
      });
    });

test(
    'a new build on the server is what the next visit shows, and the only build kept', async () => {
      const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zemmat-page-'));
      try {
        fs.cpSync(kWebDir, folder, {recursive: true});
        await withOwnServer(folder, async (server, browser) => {
          const page = await openGame(browser, server.url, {query: kQuery});
          await waitForWorker(page);
          const [first] = await cacheNames(page);

          // The next build: another title, and its worker stamped as the build does.
          const index = path.join(folder, 'index.html');
          const html = fs.readFileSync(index, 'utf8');
          fs.writeFileSync(
              index, html.replace('<title>Zemmat</title>', '<title>Zemmat build two</title>'));
          execFileSync('cmake', [
            `-DPAGE_DIR=${folder}`, `-DWORKER=${root}/web/sw.js`, '-P',
            `${root}/cmake/stamp_worker.cmake`
          ]);
          const build = fs.readFileSync(path.join(folder, 'sw.js'), 'utf8')
                            .match(/const kBuild = '(\w+)'/)[1];
          assert.notEqual(`zemmat-${build}`, first, 'the new build has the old build\'s name');

          await page.reload({waitUntil: 'load'});
          await waitInPage(page, () => window.zemmat?.state === 'start', 'the start screen');
          assert.equal(await page.title(), 'Zemmat build two', 'the next visit shows the old page');
          await playToTheBoard(page);

          // The new build's worker takes over, and keeps that build alone.
          await waitInPage(page, async (name) => {
            const names = await caches.keys();
            return names.length === 1 && names[0] === name;
          }, `the cache of build ${build} alone`, kPatience, `zemmat-${build}`);
          await goOffline(page, server);
          await page.reload({waitUntil: 'load'});
          await waitInPage(page, () => window.zemmat?.state === 'start', 'the start screen');
          assert.equal(await page.title(), 'Zemmat build two', 'offline: the old page');
          await playToTheBoard(page);
        });
      } finally {
        fs.rmSync(folder, {recursive: true, force: true});
      }
    });

test('a page opened from a file says it must be served, as before', async () => {
  const page =
      await openGame(session.browser, pathToFileURL(path.join(kWebDir, 'index.html')).href);
  await waitInPage(
      page, () => /did not load/.test(document.querySelector('#start-text').innerText),
      'the sentence about serving the folder');
  assert.match(await pageText(page, '#start-text'), /make serve/);
  await page.close();
});
