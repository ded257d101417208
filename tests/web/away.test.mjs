// A page hidden (another tab in front) or frozen (as phones freeze background tabs) in the
// middle of a jingle or of the title's rising tones, judged through what the page asked its
// audio clock to do: silent at once while hidden, no tone longer than its own length, never
// two at once, and the game's pace after the return what it was before.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {gameState, kPatience, openGame, pageScreen, startGame, tones, waitForKeyRead, waitInPage} from './support/game.mjs';
import {useBrowser} from './support/session.mjs';
import {describeTones, joinedTones} from './support/tones.mjs';

const session = useBrowser();
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// How long the page stays away. A page that let a tone sound on meanwhile lengthens it by all
// of that; a busy machine's late timers lengthen a tone (a title tone lasts one frame of the
// circles, however long that takes) by far less than half of it.
const kAwayMs = 3000;
const kSlack = kAwayMs / 2 / 1000;

// The page's audio clock, kept for the test as the page creates it.
function keepAudioContext() {
  const Context = window.AudioContext;
  window.AudioContext = class extends Context {
    constructor(...args) {
      super(...args);
      window.__zemmatContext = this;
    }
  };
}
const audioNow = (page) => page.evaluate(() => window.__zemmatContext.currentTime);

// From the moment the page first sets the speaker to `hz`, the page's timers (the program's
// sleeps among them) wait until the page has gone away: the page goes away while that tone is
// on, however long the browser takes to hide or freeze it. To the page this is a timer that
// wakes late, which lengthens a tone by as much; the margin (kSlack) allows for it.
function holdTimersFromTone(hz) {
  const realSetTimeout = window.setTimeout.bind(window);
  let away = false;
  const parked = [];
  // Only once the tone is on: the page is also hidden a moment as the test opens the other tab.
  const goneAway = () => {
    if (!toneOn()) return;
    away = true;
    for (const run of parked.splice(0)) realSetTimeout(run, 0);
  };
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') goneAway();
  });
  document.addEventListener('freeze', goneAway);
  const toneOn = () => window.__zemmatAudio.some((e) => e.what === 'freq' && e.value === hz);
  window.setTimeout = (fn, ms, ...args) => realSetTimeout(() => {
    if (!away && toneOn()) parked.push(() => fn(...args));
    else fn(...args);
  }, ms);
}

// Waits until the page has set the speaker to `hz`; resolves to a handle on the audio clock's
// time then, to be read once the page is away (going away at once is what the test is about).
const whenTone = (page, hz) => page.waitForFunction(
    (f) => window.__zemmatAudio.some((e) => e.what === 'freq' && e.value === f) &&
        {now: window.__zemmatContext.currentTime},
    {polling: 20, timeout: kPatience}, hz);

// Every oscillator's run on the audio clock, [start, stop], in order of start.
async function oscillatorRuns(page) {
  const log = await page.evaluate(() => window.__zemmatAudio);
  const runs = new Map();
  for (const e of log) {
    if (e.what === 'start') runs.set(e.id, [e.time, Infinity]);
    if (e.what === 'stop') runs.get(e.id)[1] = e.time;
  }
  return [...runs.values()].sort((a, b) => a[0] - b[0]);
}

function assertNeverTwoAtOnce(runs) {
  for (let i = 1; i < runs.length; ++i) {
    assert.ok(
        runs[i][0] >= runs[i - 1][1] - 1e-9,
        `two oscillators at once: ${JSON.stringify(runs.slice(i - 1, i + 1))}`);
  }
}

// Hidden behind another tab, or frozen (which hides the page first, as browsers freeze only
// pages out of sight). The other tab is opened ahead, so that going away takes a moment only.
async function prepareAway(page) {
  const other = await session.browser.newPage();
  await page.bringToFront();
  await waitForVisible(page);
  return other;
}
async function leave(page, how, other) {
  if (how === 'hide') {
    await other.bringToFront();
    await waitInPage(page, () => document.visibilityState === 'hidden', 'the page to be hidden');
  } else {
    const cdp = await page.createCDPSession();
    await cdp.send('Page.setWebLifecycleState', {state: 'frozen'});
    await sleep(kAwayMs);
    await cdp.send('Page.setWebLifecycleState', {state: 'active'});
    await cdp.detach();
  }
}
async function comeBack(page, other) {
  await other.bringToFront();
  await page.bringToFront();
  await other.close();
  await waitForVisible(page);
}
const waitForVisible = (page) =>
    waitInPage(page, () => document.visibilityState === 'visible', 'the page to be shown');

// While hidden the speaker is silent: nothing scheduled to sound past the audio clock's time
// right after the page went away (but for the lead with which the page places every change of
// the speaker, 30 ms), and the program stands still.
async function assertSilentAndStill(page) {
  const now = await audioNow(page);
  const heard = await tones(page);
  for (const t of heard) {
    assert.ok(
        t.end !== null && t.end <= now + 0.05,
        `a tone sounds on while hidden (now ${(now * 1000).toFixed(1)} ms):\n` +
            describeTones(heard));
  }
  const count = heard.length;
  // The program stops at its next frame; a step it was drawing is finished first.
  const same = (a, b) => a.every((v, i) => v === b[i]);
  let screen = await pageScreen(page);
  for (let settled = false; !settled;) {
    await sleep(500);
    const next = await pageScreen(page);
    settled = same(next, screen);
    screen = next;
  }
  await sleep(kAwayMs);
  assert.equal((await tones(page)).length, count, 'a tone sounded while hidden');
  assert.ok(same(await pageScreen(page), screen), 'the game went on drawing while hidden');
}

for (const how of ['hide', 'freeze']) {
  test(
      `${how} during a jingle: no tone outlasts its length, and the jingle's pace is kept`,
      async () => {
        const page = await openGame(
            session.browser, session.url,
            {query: `?seed=1&keys=${encodeURIComponent('space space')}`});
        await page.evaluateOnNewDocument(keepAudioContext);
        await page.evaluateOnNewDocument(holdTimersFromTone, 500);
        await page.reload({waitUntil: 'load'});
        await startGame(page);
        await waitForKeyRead(page);
        const before = (await tones(page)).length;
        const other = await prepareAway(page);

        // Esc: the rising jingle, 500, 750 and 1000 Hz for 100 ms each, then the end.
        await page.keyboard.press('Escape');
        const first = await whenTone(page, 500);
        await leave(page, how, other);
        if (how === 'hide') await assertSilentAndStill(page);
        await comeBack(page, other);
        const {now: left} = await first.jsonValue();
        await waitInPage(page, () => window.zemmat.state === 'ended', 'the program to end');

        const heard = (await tones(page)).slice(before);
        const described = describeTones(heard);
        const jingle = joinedTones(heard);
        assert.deepEqual(jingle.map((t) => t.hz), [500, 750, 1000], `the jingle:\n${described}`);
        assert.ok(jingle[2].start > left, `the page went away after the jingle:\n${described}`);
        for (const t of jingle) {
          assert.ok(t.length <= 0.1 + kSlack, `${t.hz} Hz outlasts its 100 ms:\n${described}`);
        }
        // The last tone sounds whole after the return, at the program's pace.
        assert.ok(jingle[2].length >= 0.09, `1000 Hz is cut short:\n${described}`);
        assertNeverTwoAtOnce(await oscillatorRuns(page));
        await page.close();
      });

  test(`${how} during the title: its rising tone stops, and goes on from there`, async () => {
    const page = await openGame(session.browser, session.url);
    await page.evaluateOnNewDocument(keepAudioContext);
    await page.evaluateOnNewDocument(holdTimersFromTone, 60);
    await page.reload({waitUntil: 'load'});
    const other = await prepareAway(page);
    await startGame(page);
    const second = await whenTone(page, 60);
    await leave(page, how, other);
    if (how === 'hide') await assertSilentAndStill(page);
    await comeBack(page, other);
    const {now: left} = await second.jsonValue();
    await waitInPage(
        page, () => window.__zemmatAudio.some((e) => e.what === 'freq' && e.value === 600),
        'the title\'s last tone');
    await waitInPage(page, () => window.__zemmatAudio.at(-1).what === 'stop', 'the tone to stop');

    const heard = await tones(page);
    const described = describeTones(heard);
    const title = joinedTones(heard);
    assert.deepEqual(
        title.map((t) => t.hz), Array.from({length: 20}, (_, i) => 30 * (i + 1)),
        `the title's tones:\n${described}`);
    assert.ok(title.at(-1).start > left, `the page went away after the circles:\n${described}`);
    assert.ok(title.at(-1).length > 0 && heard.at(-1).end !== null, 'the last tone never stops');
    // A title tone lasts one frame of the circles.
    for (const t of title) {
      assert.ok(t.length <= kSlack, `${t.hz} Hz outlasts its frame:\n${described}`);
    }
    assertNeverTwoAtOnce(await oscillatorRuns(page));
    assert.equal(await gameState(page), 'running');
    await page.close();
  });
}
