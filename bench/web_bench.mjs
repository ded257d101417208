// Not a test: the page in headless chromium, measured the way bench/measure_window.sh measures
// the window.
//   node bench/web_bench.mjs WEB_DIR [ENGINE_BENCH_JS]
// - the size of zemmat.wasm and zemmat.js, raw and gzipped (what a static host sends), and of
//   the whole page with its manifest, service worker and icons;
// - page load to first frame on localhost, over a few loads in fresh browser contexts: from
//   the start of the navigation to the first picture the page draws on its canvas (the
//   title's), the start key pressed as soon as the page's scripts have run, as a quick player
//   would; and the first paint of the start screen;
// - CPU of all the browser's processes (browser, renderer, GPU, utilities) over a stretch of
//   time: an empty page, the start screen, the title animation, and the board waiting for
//   the human's key;
// - with ENGINE_BENCH_JS (bench/engine_wasm's build), the engine's time per turn in a blank
//   tab: the first 50 games of the positions node times.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import {launchBrowser} from '../tests/web/support/browser.mjs';
import {serveFolder} from '../tests/web/support/server.mjs';

const [webDir, engineBench] = process.argv.slice(2);
if (!webDir) {
  console.error('usage: web_bench.mjs WEB_DIR [ENGINE_BENCH_JS]');
  process.exit(2);
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const kib = (bytes) => (bytes / 1024).toFixed(1);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];

// --- size
{
  let raw = 0, gzipped = 0;
  const parts = [];
  for (const name of ['zemmat.wasm', 'zemmat.js', 'index.html']) {
    const body = fs.readFileSync(path.join(webDir, name));
    const gz = zlib.gzipSync(body, {level: 9}).length;
    parts.push(`${name} ${kib(body.length)} KB (${kib(gz)} KB gzipped)`);
    if (name !== 'index.html') {
      raw += body.length;
      gzipped += gz;
    }
  }
  console.log(`size: ${parts.join(', ')}`);
  console.log(`size: .wasm + .js ${kib(raw)} KB, ${kib(gzipped)} KB gzipped (gzip -9)`);
  // Everything an installed page keeps: manifest, service worker and icons included.
  let whole = 0, wholeGzipped = 0, files = 0;
  for (const name of fs.readdirSync(webDir, {recursive: true})) {
    const file = path.join(webDir, name);
    if (!fs.statSync(file).isFile()) continue;
    const body = fs.readFileSync(file);
    whole += body.length;
    wholeGzipped += zlib.gzipSync(body, {level: 9}).length;
    ++files;
  }
  console.log(
      `size: the whole page, ${files} files: ${kib(whole)} KB, ` +
      `${kib(wholeGzipped)} KB gzipped (goal: under 250 KB)`);
}

const server = await serveFolder(webDir);
// With its sound on, as a player's browser has it.
const browser = await launchBrowser({sound: true});

// Records, in the page, when it first draws on its canvas after the first key, and when its
// WebAssembly was first compiled and instantiated.
function watchFirstFrame() {
  const marks = {key: null, frame: null, compiled: null, instantiated: null};
  Object.defineProperty(window, '__zemmatMarks', {value: marks});
  for (const [name, mark] of [
           ['compile', 'compiled'], ['compileStreaming', 'compiled'],
           ['instantiate', 'instantiated'], ['instantiateStreaming', 'instantiated']]) {
    const original = WebAssembly[name];
    WebAssembly[name] = function(...args) {
      return original.apply(this, args).then((result) => {
        marks[mark] ??= performance.now();
        if (name.startsWith('instantiate') && !(args[0] instanceof WebAssembly.Module)) {
          marks.compiled ??= marks[mark];  // instantiate from bytes compiles too
        }
        return result;
      });
    };
  }
  window.addEventListener('keydown', () => {
    marks.key ??= performance.now();
  }, true);
  for (const proto of [CanvasRenderingContext2D.prototype]) {
    for (const name of ['putImageData', 'drawImage']) {
      const original = proto[name];
      proto[name] = function(...args) {
        if (marks.key !== null && marks.frame === null) marks.frame = performance.now();
        return original.apply(this, args);
      };
    }
  }
}

// --- CPU of all browser processes
const ticksPerSecond = 100;  // USER_HZ, the unit of /proc/PID/stat on Linux
function treeTicks(root) {
  const parents = new Map(), ticks = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${entry}/stat`, 'latin1');
    } catch {
      continue;  // gone meanwhile
    }
    // Fields after the command name, which ends with the last ')': ppid is field 4,
    // utime 14, stime 15, cutime 16, cstime 17.
    const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parents.set(Number(entry), Number(f[1]));
    ticks.set(Number(entry), Number(f[11]) + Number(f[12]) + Number(f[13]) + Number(f[14]));
  }
  let total = 0, count = 0;
  const byKind = new Map();
  for (const [pid, t] of ticks) {
    for (let p = pid; p > 1; p = parents.get(p) ?? 0) {
      if (p === root) {
        total += t;
        ++count;
        const kind = processKind(pid);
        byKind.set(kind, (byKind.get(kind) ?? 0) + t);
        break;
      }
    }
  }
  return {total, count, byKind};
}
// What a browser process does, from its command line: browser, renderer, gpu-process,
// utility (network, storage, audio...), zygote.
function processKind(pid) {
  let args;
  try {
    // Processes forked from the zygote rewrite their command line as one string.
    args = fs.readFileSync(`/proc/${pid}/cmdline`, 'latin1').split(/[\0 ]/);
  } catch {
    return 'gone';
  }
  const option = (name) => args.find((a) => a.startsWith(`--${name}=`))?.split('=')[1];
  const type = option('type');
  if (!type) return 'browser';
  const sub = option('utility-sub-type');
  return sub ? `${type} ${sub.replace(/\.mojom\..*/, '')}` : type;
}
const root = browser.process().pid;
async function cpu(what, seconds) {
  const before = treeTicks(root);
  await sleep(seconds * 1000);
  const after = treeTicks(root);
  const share = (ticks) => (100 * ticks) / (seconds * ticksPerSecond);
  const percent = share(after.total - before.total);
  const parts = [...after.byKind]
                    .map(([kind, t]) => [kind, t - (before.byKind.get(kind) ?? 0)])
                    .filter(([, t]) => t > 0)
                    .sort((a, b) => b[1] - a[1])
                    .map(([kind, t]) => `${kind} ${share(t).toFixed(1)}`);
  console.log(
      `${what}: ${percent.toFixed(1)}% of one core over ${seconds} s, ` +
      `${after.count} browser processes (${parts.join(', ') || 'none busy'})`);
  return percent;
}

// An empty tab, alone in the browser, once it has settled. The browser's own start-up work
// goes on for a while after its launch, so the empty page is measured before and after the
// game, and the game compared with both.
async function emptyPage(what, seconds) {
  const blank = await browser.newPage();
  await blank.goto('about:blank');
  for (const page of await browser.pages()) {
    if (page !== blank) await page.close();
  }
  await sleep(5000);
  const percent = await cpu(what, seconds);
  await blank.close();
  return percent;
}

// First, before the loads below leave their sound service winding down.
{
  const seconds = 30;
  const emptyBefore = await emptyPage('empty page before the game', seconds);

  const page = await browser.newPage();
  await page.setViewport({width: 1024, height: 768});
  await page.goto(server.url);
  await page.waitForFunction(() => window.zemmat?.state === 'start', {timeout: 20000});
  await sleep(3000);  // the module compiled in the background meanwhile
  await cpu('start screen', seconds / 2);
  await page.keyboard.press('Enter');
  await sleep(1000);  // past the growing ellipses, into the scattered words
  await cpu('title animation', 10);
  // One key ends the title; the computer's first turn with its beeps and pauses follows.
  await page.keyboard.press('Space');
  await page.waitForFunction(() => window.zemmat.waitingForKey, {timeout: 20000});
  await sleep(5000);
  const waiting = await cpu('waiting for a key', seconds);
  await page.close();
  const emptyAfter = await emptyPage('empty page after the game', seconds);
  console.log(
      `waiting for a key minus the empty page: ${(waiting - emptyBefore).toFixed(2)} ` +
      `and ${(waiting - emptyAfter).toFixed(2)} percentage points`);
}

// --- page load to first frame
{
  const loads = 5;
  const results = [];
  for (let i = 0; i < loads; ++i) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({width: 1024, height: 768});
    await page.evaluateOnNewDocument(watchFirstFrame);
    await page.bringToFront();  // keys go to the tab in front
    await page.goto(server.url, {waitUntil: 'domcontentloaded'});
    await page.keyboard.press('Enter');
    await page.waitForFunction(
        () => window.__zemmatMarks.frame !== null, {timeout: 20000, polling: 50});
    const r = await page.evaluate(
        () => ({
          ...window.__zemmatMarks,
          paint: performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? NaN,
        }));
    results.push(r);
    await context.close();
  }
  const frames = results.map((r) => r.frame);
  const at = (name) => median(results.map((r) => r[name] ?? NaN)).toFixed(0);
  console.log(
      `first frame: ${median(frames).toFixed(0)} ms median of ${loads} loads (min ` +
      `${Math.min(...frames).toFixed(0)}, max ${Math.max(...frames).toFixed(0)}); ` +
      `start screen painted at ${at('paint')} ms, start key pressed at ${at('key')} ms, ` +
      `WebAssembly compiled at ${at('compiled')} ms and instantiated at ` +
      `${at('instantiated')} ms (medians, from the start of the navigation)`);
}

// --- a whole game's review in the page, after a game played to its end (the one the page's
// test reviews): the review with the game played back to find its turns, then the screen of
// its last turn; and what the page keeps of the game for it.
{
  const keys = `space space ${Array(70).fill('space f9').join(' ')}`;
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(`${server.url}?seed=2&keys=${encodeURIComponent(keys)}`, {waitUntil: 'load'});
  await page.keyboard.press('Enter');
  for (const start = Date.now(); await page.evaluate(() => window.zemmat.state) !== 'ended';) {
    if (Date.now() - start > 5 * 60 * 1000) throw new Error('the reviewed game never ended');
    await sleep(200);
  }
  const r = await page.evaluate(() => {
    const t0 = performance.now();
    const turns = JSON.parse(window.zemmatReview.json()).games[0].turns.length;
    const t1 = performance.now();
    document.querySelector('#review-open').click();
    const t2 = performance.now();
    document.querySelector('#review-next').click();
    const t3 = performance.now();
    const n = localStorage.getItem('zemmat.traces').trim();
    return {turns, review: t1 - t0, open: t2 - t1, step: t3 - t2,
            trace: localStorage.getItem('zemmat.trace-' + n).length,
            last: localStorage.getItem('zemmat.last').length};
  });
  console.log(`review in chromium: a game of ${r.turns} turns reviewed in ${r.review.toFixed(0)} ms ` +
              `(the panel opened in ${r.open.toFixed(0)} ms, a step to the next turn ` +
              `${r.step.toFixed(0)} ms); kept for it: the trace ${kib(r.trace)} KB, the keys ` +
              `${kib(r.last)} KB`);
  await context.close();
}

// --- the engine in the browser's WebAssembly
if (engineBench) {
  const games = 50;
  const page = await browser.newPage();
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  await page.goto('about:blank');
  await page.evaluate((n) => { window.Module = {arguments: [String(n)]}; }, games);
  await page.addScriptTag({path: engineBench});
  // The benchmark holds the tab's thread until it ends; its lines come out at the end.
  for (const start = Date.now(); !lines.some((l) => l.includes("computer's turn"));) {
    if (Date.now() - start > 20 * 60 * 1000) throw new Error('the engine benchmark never ended');
    await sleep(500);
  }
  for (const line of lines) console.log(`engine in chromium: ${line}`);
  await page.close();
}

await browser.close();
await server.close();
