// Takes the README's picture of the page: headless chromium, a game a few moves in.
//   node tests/web/screenshot.mjs OUT.png   (after make web)
import {launchBrowser} from './support/browser.mjs';
import {kWebDir, openGame, startGame, waitForKeyRead} from './support/game.mjs';
import {serveFolder} from './support/server.mjs';

const out = process.argv[2];
if (!out) {
  console.error('usage: screenshot.mjs OUT.png');
  process.exit(2);
}
const server = await serveFolder(kWebDir);
const browser = await launchBrowser();
try {
  const keys = 'space space space right right space';
  const page = await openGame(browser, server.url, {
    query: `?seed=4&keys=${encodeURIComponent(keys)}`, width: 900, height: 760});
  await startGame(page);
  await waitForKeyRead(page);
  await new Promise((resolve) => setTimeout(resolve, 300));  // the canvas presented
  await page.screenshot({path: out});
} finally {
  await browser.close();
  await server.close();
}
