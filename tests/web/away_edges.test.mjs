// The page hidden or frozen at exact moments around each edge of the rising jingle: just
// before a tone ends, as the program asks for the next, just after. Time in the page is
// virtual (support/virtual_time.mjs), so each moment is hit exactly and every run is the same
// on any machine. Whatever the moment, the jingle is 500, 750 and 1000 Hz for 100 ms each, and
// nothing sounds while the page is away.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {openGame, startGame, waitForKeyRead, waitInPage} from './support/game.mjs';
import {useBrowser} from './support/session.mjs';
import {describeTones, joinedTones, tonesFrom, twoAtOnce} from './support/tones.mjs';
import {installVirtualTime} from './support/virtual_time.mjs';

const session = useBrowser();

const kJingle = [500, 750, 1000];
const kToneS = 0.1;
// Each piece of a tone fades in and out over 1.5 ms: one that resumes with next to nothing left
// still sounds about that long, and the fades count at their middles.
const kToleranceS = 0.003;
// The page places every change of the speaker up to 100 ms ahead of the audio clock, so the
// silence of a page gone away may come that much after.
const kAheadS = 0.1;
const kAwayMs = 3000;
// Moments around an edge, in ms: within the fades, a little further, and well inside the tone.
const kAround = [-30, -2, -1.5, -1, -0.5, -0.25, 0, 0.25, 0.5, 1, 1.5, 2, 30];
// Pages played at once: each has its own virtual clock, so they need not wait for each other.
const kPages = 4;

// Plays the jingle (Esc in a game) with time virtual from just before the key, each timer
// waking `late` ms late, and the page away as `away` says. Resolves to what the program asked,
// what the page scheduled and when the page was away.
async function playJingle(late, away = null) {
  // A browser context each: the pages played at once would otherwise share one storage, and a
  // page opening while another keeps its game would offer to continue that one.
  const context = await session.browser.createBrowserContext();
  const page = await openGame(context, session.url, {
    query: `?seed=1&keys=${encodeURIComponent('space space')}`, init: [installVirtualTime]});
  try {
    await startGame(page);
    await waitForKeyRead(page);
    const before = await page.evaluate(() => window.__zemmatAudio.length);
    await page.evaluate((o) => window.__virtualTime.engage(o), {late, away});
    await page.keyboard.press('Escape');
    // The program can end while the page is away (its last delay over, its timer not yet
    // run), or just before the page goes away: the away and the return are awaited too.
    await waitInPage(page, (planned) => window.zemmat.state === 'ended' &&
                         window.__virtualTime.away.length === (planned ? 1 : 0) &&
                         window.__virtualTime.away.every((s) => s.to !== null),
                     'the program to end and the page to come back', undefined, away !== null);
    const {log, calls, stretches} = await page.evaluate((n) => ({
      log: window.__zemmatAudio.slice(n),
      calls: window.__virtualTime.calls,
      stretches: window.__virtualTime.away,
    }), before);
    return {log, calls, stretches};
  } finally {
    await context.close();
  }
}

// Why a run's jingle is wrong, or null.
function fault({log, calls, stretches}, wentAway) {
  const heard = tonesFrom(log);
  const jingle = joinedTones(heard);
  const away = stretches.map((s) => `away ${(s.from * 1000).toFixed(2)}..${(s.to * 1000).toFixed(2)} ms`);
  const told = `asked: ${calls.map((c) => c.hz).join(', ')}; heard:\n` +
               `${describeTones(heard)}\n${away.join('\n')}`;
  if (calls.map((c) => c.hz).join() !== [...kJingle, 0].join()) return `the program's tones; ${told}`;
  if (jingle.map((t) => t.hz).join() !== kJingle.join()) return `the tones heard; ${told}`;
  for (const t of jingle) {
    if (Math.abs(t.length - kToneS) > kToleranceS) return `${t.hz} Hz is not 100 ms; ${told}`;
  }
  if (wentAway && stretches.length !== 1) return `the page went away ${stretches.length} times`;
  for (const {from, to} of stretches) {
    if (to === null) return `the page never came back; ${told}`;
    for (const t of heard) {
      if (t.start < to && t.end > from + kAheadS) return `a tone sounds while away; ${told}`;
    }
  }
  return twoAtOnce(log);
}

// Runs `jobs` (functions returning promises) kPages at a time.
async function inPages(jobs) {
  const results = new Array(jobs.length);
  let next = 0;
  const worker = async () => {
    while (next < jobs.length) {
      const i = next++;
      results[i] = await jobs[i]();
    }
  };
  await Promise.all(Array.from({length: kPages}, worker));
  return results;
}

for (const late of [0, 10]) {
  test(`hidden or frozen around each edge of the jingle, timers ${late} ms late`, async () => {
    // Where the edges fall, counted from the first tone: the program's own tone changes.
    const plain = await playJingle(late);
    assert.equal(fault(plain, false), null);
    const edges = plain.calls.map((c) => c.at - plain.calls[0].at);

    const moments = [];
    for (const how of ['hide', 'freeze']) {
      for (const [i, edge] of edges.entries()) {
        for (const d of kAround) {
          if (edge + d < 0) continue;
          // Exactly on an edge: once before the program's timer wakes there, once after.
          for (const first of d === 0 ? [true, false] : [false]) {
            moments.push({how, after: edge + d, ms: kAwayMs, first, edge: i, d});
          }
        }
      }
    }
    const runs = await inPages(moments.map((m) => () => playJingle(late, m)));
    const faults = [];
    runs.forEach((run, i) => {
      const why = fault(run, true);
      const {how, edge, d, first} = moments[i];
      if (why) faults.push(`${how} ${d} ms from edge ${edge}${first ? ' (first)' : ''}: ${why}`);
    });
    assert.equal(faults.length, 0, `${faults.length} of ${moments.length} moments:\n` +
                                   faults.join('\n\n'));
  });
}
