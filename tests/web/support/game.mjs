// The game's page in the browser, and the native programs the tests compare it with.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {readPalettePng, writePalettePng} from './png.mjs';
import {recordAudioInPage, tonesFrom} from './tones.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../../..');

// The built page, zemmat-sim and the scaler tool; CTest passes them, the defaults are where
// `make web` and `make test` put them.
export const kWebDir = process.env.ZEMMAT_WEB_DIR || path.join(root, 'build/web');
export const kSim = process.env.ZEMMAT_SIM || path.join(root, 'build/test/zemmat-sim');
export const kScale =
    process.env.ZEMMAT_SCALE || path.join(root, 'build/test/tests/web/zemmat_scale_screen');
// Where a failing comparison leaves its pictures.
export const kOutDir = process.env.ZEMMAT_WEB_OUT || path.join(os.tmpdir(), 'zemmat-web-test');

export const kWidth = 640, kHeight = 350;
export const kPalette = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500,
                         0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF,
                         0xFFFF55, 0xFFFFFF];

// Opens the page at `base` + `query` in a new tab of `browser` (or of a browser context).
// Records its WebAudio calls; with noWasm removes WebAssembly before any script of the page
// runs; with touch the page is on a touch screen; with language (such as 'ru-RU') the browser
// speaks that language, as one set up for it does; `init` are more functions to run in the page
// before its scripts. A tab starts without the game an earlier tab of the same browser left
// unfinished (each test plays its own), and keeps what it keeps across its reloads; with
// keptGame it finds what earlier tabs kept, as a player's next visit does.
export async function openGame(browser, base, {query = '', noWasm = false, width = 800,
                                               height = 600, touch = false,
                                               language = null, init = [],
                                               keptGame = false} = {}) {
  const page = await browser.newPage();
  if (language) {
    const client = await page.createCDPSession();
    const userAgent = await page.browser().userAgent();
    await client.send('Emulation.setUserAgentOverride', {userAgent, acceptLanguage: language});
  }
  const console = [];
  page.on('console', (m) => console.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => console.push(`error: ${e.message}`));
  page.zemmatConsole = console;
  // A scale factor of 0 keeps the browser's own (see launchBrowser).
  await page.setViewport({width, height, deviceScaleFactor: 0, hasTouch: touch});
  await page.evaluateOnNewDocument(recordAudioInPage);
  if (noWasm) await page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
  if (!keptGame) {
    await page.evaluateOnNewDocument(() => {
      try {
        if (sessionStorage.getItem('zemmat-test-tab') === null) {
          sessionStorage.setItem('zemmat-test-tab', 'opened');
          localStorage.removeItem('zemmat.game');
        }
      } catch {
        // No storage: nothing is kept either.
      }
    });
  }
  for (const script of init) await page.evaluateOnNewDocument(script);
  // Whether the page took each key from the browser: a listener of the window's bubbling
  // phase runs after the page's own.
  await page.evaluateOnNewDocument(() => {
    const keys = [];
    Object.defineProperty(window, '__zemmatKeys', {value: keys});
    window.addEventListener('keydown', (e) => keys.push({code: e.code, key: e.key,
                                                         prevented: e.defaultPrevented}));
  });
  await page.goto(base + query, {waitUntil: 'load'});
  return page;
}

export const gameState = (page) => page.evaluate(() => window.zemmat?.state);
export const keyReads = (page) => page.evaluate(() => window.zemmat.keyReads);

// How long a wait for something the page must come to lasts before it counts as never: long,
// so that a loaded machine (the whole suite runs in parallel) only makes a test slower. A
// page that works is there in well under a second.
export const kPatience = 60000;

// Waits until `predicate` (run in the page) holds, polling; throws with `what` after a while.
export async function waitInPage(page, predicate, what, timeout = kPatience, ...args) {
  try {
    await page.waitForFunction(predicate, {timeout, polling: 20}, ...args);
  } catch (error) {
    throw new Error(`waited ${timeout} ms for ${what}; console:\n` +
                    page.zemmatConsole.join('\n'), {cause: error});
  }
}

// Takes the page past its start screen with a key or a tap (which the game does not get). A
// tap first closes the how-to-play panel of a first visit where it covers the game, as a
// player on a narrow screen would.
export async function startGame(page, {tap = false} = {}) {
  await waitInPage(page, () => window.zemmat?.state === 'start', 'the start screen');
  if (tap) {
    if (await isShown(page, '#howto')) await page.tap('#howto-close');
    await page.tap('#start-text');  // the words that ask for it; the choices are beside them
  } else {
    await page.keyboard.press('Enter');
  }
  await waitInPage(page, () => window.zemmat.state !== 'start', 'the game to start');
}

// Waits until the program blocks in a key read with nothing queued, later than `after` reads.
export async function waitForKeyRead(page, after = -1) {
  await waitInPage(page, (n) => window.zemmat.waitingForKey && window.zemmat.keyReads > n,
                   'the program to wait for a key', kPatience, after);
}

// Presses a key (a KeyboardEvent.code name) and waits for the program to read it and
// block on the next read.
export async function pressAndSettle(page, code) {
  const before = await keyReads(page);
  await page.keyboard.press(code);
  await waitForKeyRead(page, before);
}

// The program's 640 x 350 palette-index screen.
export async function pageScreen(page) {
  const bytes = await page.evaluate(() => Array.from(window.zemmat.screen()));
  if (bytes.length !== kWidth * kHeight) throw new Error(`screen() gave ${bytes.length} bytes`);
  return Uint8Array.from(bytes);
}

// The canvas: its pixel size and its pixels as R G B A bytes.
export async function canvasPixels(page) {
  const {width, height, data} = await page.evaluate(() => {
    const canvas = document.querySelector('#screen');
    const image = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    // As a string: far faster through the protocol than an array of numbers.
    let text = '';
    for (let i = 0; i < image.data.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, image.data.subarray(i, i + 0x8000));
    }
    return {width: canvas.width, height: canvas.height, data: btoa(text)};
  });
  return {width, height, rgba: Buffer.from(data, 'base64')};
}

// The language the page runs the game in: 'ru' or 'en'.
export const pageLanguage = (page) => page.evaluate(() => window.zemmatLanguage.current());

// zemmat-sim's screen when its key script runs out, its texts in `lang` ('ru' or 'en'), the
// computer's side played by `computer` (a level, or 'engine' for strong).
export function simScreen(seed, keys, lang = 'ru', computer = 'original') {
  fs.mkdirSync(kOutDir, {recursive: true});
  // A file of this test process's own: tests run side by side ask for the same screens, and
  // one would read the picture while another writes it.
  const file = path.join(
      kOutDir, `sim-${seed}-${keys.replace(/\W+/g, '_')}-${lang}-${computer}-${process.pid}.png`);
  execFileSync(kSim,
               ['--seed', String(seed), '--keys', keys, '--png', file, '--lang', lang,
                '--computer', computer],
               {stdio: 'pipe'});
  const png = readPalettePng(file);
  if (png.width !== kWidth || png.height !== kHeight) throw new Error(`${file}: wrong size`);
  return png.indexes;
}

// What our scaler makes of `screen` in a window of w x h: R G B A bytes.
export function scaledScreen(screen, w, h) {
  return execFileSync(kScale, [String(w), String(h)],
                      {input: Buffer.from(screen), maxBuffer: w * h * 4 + 1024});
}

// Compares two palette-index screens; on a difference saves both (and their difference) under
// kOutDir as NAME-page.png, NAME-expected.png and NAME-diff.png and returns a message.
export function screenDifference(name, actual, expected) {
  let count = 0, first = -1;
  const diff = new Uint8Array(actual.length);
  for (let i = 0; i < actual.length; ++i) {
    if (actual[i] !== expected[i]) {
      ++count;
      if (first < 0) first = i;
      diff[i] = 15;
    }
  }
  if (count === 0) return null;
  fs.mkdirSync(kOutDir, {recursive: true});
  const save = (suffix, indexes) =>
      writePalettePng(path.join(kOutDir, `${name}-${suffix}.png`), indexes, kWidth, kHeight,
                      kPalette);
  save('page', actual);
  save('expected', expected);
  save('diff', diff);
  const x = first % kWidth, y = Math.floor(first / kWidth);
  return `${count} pixels differ, the first at (${x}, ${y}): ${actual[first]} instead of ` +
         `${expected[first]} (pictures in ${kOutDir}/${name}-*.png)`;
}

// Waits until the canvas has as many pixels as it covers on the screen: its CSS size times
// the device pixel ratio (to a pixel, for the rounding of fractional sizes).
export async function waitForCanvasFit(page) {
  await waitInPage(page, () => {
    const canvas = document.querySelector('#screen');
    const r = canvas.getBoundingClientRect();
    return r.width > 0 && Math.abs(canvas.width - r.width * devicePixelRatio) <= 1 &&
           Math.abs(canvas.height - r.height * devicePixelRatio) <= 1;
  }, 'the canvas to have a pixel for each device pixel it covers');
}

// Compares the canvas with our scaler's output for its size, as it is once presented.
export async function canvasDifference(page, screen) {
  let last = '';
  for (const giveUp = Date.now() + kPatience; Date.now() < giveUp;) {
    const {width, height, rgba} = await canvasPixels(page);
    if (width > 0 && height > 0) {
      const expected = scaledScreen(screen, width, height);
      let count = 0, first = -1;
      for (let i = 0; i < rgba.length; i += 4) {
        if (rgba[i] !== expected[i] || rgba[i + 1] !== expected[i + 1] ||
            rgba[i + 2] !== expected[i + 2] || rgba[i + 3] !== expected[i + 3]) {
          ++count;
          if (first < 0) first = i / 4;
        }
      }
      if (count === 0) return null;
      last = `canvas ${width} x ${height}: ${count} pixels differ from the scaler's, the first ` +
             `at (${first % width}, ${Math.floor(first / width)})`;
    } else {
      last = `canvas is ${width} x ${height}`;
    }
    // The page presents on its next animation frame, however late a loaded machine makes it.
    await new Promise((resolve) => setTimeout(resolve, 40));
  }
  return last;
}

export async function tones(page) {
  return tonesFrom(await page.evaluate(() => window.__zemmatAudio));
}

// Waits until the tones heard so far satisfy `predicate`, and returns them.
export async function waitForTones(page, predicate, what) {
  let heard = [];
  for (const giveUp = Date.now() + kPatience; Date.now() < giveUp;) {
    heard = await tones(page);
    if (predicate(heard)) return heard;
    await new Promise((resolve) => setTimeout(resolve, 40));
  }
  throw new Error(`waited ${kPatience} ms for ${what}; tones:\n` +
                  heard.map((t) => `${t.hz} Hz ${t.start}..${t.end}`).join('\n'));
}

// Whether an element is shown (present, laid out, not hidden).
export function isShown(page, selector) {
  return page.evaluate((s) => {
    const e = document.querySelector(s);
    if (!e) return false;
    const style = getComputedStyle(e);
    return style.display !== 'none' && style.visibility !== 'hidden' &&
           e.getClientRects().length > 0;
  }, selector);
}

export async function pageText(page, selector) {
  return page.evaluate((s) => document.querySelector(s)?.innerText ?? '', selector);
}
