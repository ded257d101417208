// Taps on the game's picture, on a touch screen at one and at three device pixels per CSS
// pixel: a tap on one of the player's points plays it as the cursor keys and Space would (the
// screen zemmat-sim shows for the same taps), a tap that Space would refuse gives the refusal's
// jingle, and a tap on an empty point, the frame or the bars beside the picture does nothing.
// The on-screen keys are targets a finger finds, one tap is one key, and the Esc key asks.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {gameState, isShown, keyReads, openGame, pageLanguage, pageScreen, screenDifference,
        simScreen, startGame, tones, waitForCanvasFit, waitForKeyRead, waitForTones,
        waitInPage} from './support/game.mjs';
import {useBrowser} from './support/session.mjs';

const sessions = {1: useBrowser(), 3: useBrowser({scale: 3})};

// Seed 4: the human's first roll is 2 and 3, no double, so after the head's first checker
// has moved the head may not move again this turn.
const kSeed = 4;
const kTitle = 'space space';

async function openPhone(scale, width, height) {
  const query = `?seed=${kSeed}&keys=${encodeURIComponent(kTitle)}`;
  const session = sessions[scale];
  const page = await openGame(session.browser, session.url, {query, width, height, touch: true});
  await startGame(page, {tap: true});
  await waitForKeyRead(page);
  await waitForCanvasFit(page);
  return page;
}

// The CSS point of the page over the middle of screen pixel (x, y), or (x, y) of the canvas
// in CSS pixels when `raw`; the picture's place is the scaler's for the canvas's pixels.
function cssPointOf(page, x, y, raw = false) {
  return page.evaluate((x, y, raw) => {
    const canvas = document.querySelector('#screen');
    const r = canvas.getBoundingClientRect();
    if (raw) return {x: r.left + x, y: r.top + y};
    const w = canvas.width, h = canvas.height;
    let pw, ph;
    if (w * 3 >= h * 4) {
      ph = h;
      pw = Math.min(w, Math.floor((h * 4 + 1) / 3));
    } else {
      pw = w;
      ph = Math.min(h, Math.floor((w * 3 + 2) / 4));
    }
    const px = Math.floor((w - pw) / 2), py = Math.floor((h - ph) / 2);
    return {x: r.left + (px + (x + 0.5) * pw / 640) * r.width / w,
            y: r.top + (py + (y + 0.5) * ph / 350) * r.height / h};
  }, x, y, raw);
}

// Taps and waits until the program has read the tap and waits for the next key.
async function tapAndSettle(page, point) {
  const before = await keyReads(page);
  await page.touchscreen.tap(point.x, point.y);
  await waitForKeyRead(page, before);
}

const risingJingles = (heard) => heard.filter((t) => t.hz === 1000).length;

for (const [scale, width, height] of [[1, 844, 390], [3, 390, 844]]) {
  test(`at ${scale} device pixels per CSS pixel, ${width} x ${height}: taps play, refuse or ` +
       'do nothing', async () => {
    const page = await openPhone(scale, width, height);
    const lang = await pageLanguage(page);
    const expect = async (name, taps) => {
      const script = [kTitle, ...taps].join(' ');
      assert.equal(screenDifference(`tap-${scale}-${name}`, await pageScreen(page),
                                    simScreen(kSeed, script, lang)),
                   null, `the page differs from zemmat-sim --seed ${kSeed} --keys "${script}"`);
    };

    // The head, low in its column of the field: its checker moves by the first die.
    await tapAndSettle(page, await cssPointOf(page, 70, 330));
    await expect('legal', ['tap:70,330']);
    assert.equal(risingJingles(await tones(page)), 0, 'a jingle before any refusal');

    // The head again: a second checker may not leave it this turn.
    await tapAndSettle(page, await cssPointOf(page, 65, 200));
    await waitForTones(page, (heard) => risingJingles(heard) === 1, 'the refusal\'s jingle');
    await expect('refused', ['tap:70,330', 'tap:65,200']);
    const refused = await pageScreen(page);

    // An empty point, the frame, the dice and, where the page is wider than the picture, the
    // bar beside it: each is read and does nothing.
    const nothing = [await cssPointOf(page, 310, 250), await cssPointOf(page, 35, 100),
                     await cssPointOf(page, 560, 262)];
    if (width > height) nothing.push(await cssPointOf(page, 2, 100, true));
    for (const point of nothing) await tapAndSettle(page, point);
    assert.equal(screenDifference(`tap-${scale}-nothing`, await pageScreen(page), refused), null,
                 'a tap off the player\'s points drew');
    assert.equal(risingJingles(await tones(page)), 1, 'a tap off the player\'s points beeped');
    assert.equal(await gameState(page), 'running');
    await page.close();
  });
}

test('on a phone the keys are 48 px targets 8 px apart, a held key presses once, Esc asks',
     async () => {
  const page = await openPhone(3, 390, 844);
  const rects = await page.evaluate(() => Array.from(
      // F2's key shows at levels beginner and strong only.
      Array.from(document.querySelectorAll('#controls button')).filter((b) => b.offsetParent),
      (b) => { const r = b.getBoundingClientRect(); return {name: b.textContent, left: r.left,
                                                            right: r.right, top: r.top,
                                                            bottom: r.bottom}; }));
  for (const r of rects) assert.ok(r.bottom - r.top >= 48, `${r.name} is ${r.bottom - r.top} px tall`);
  for (let i = 0; i < rects.length; ++i) {
    for (let j = i + 1; j < rects.length; ++j) {
      const a = rects[i], b = rects[j];
      const apart = Math.max(b.left - a.right, a.left - b.right, b.top - a.bottom, a.top - b.bottom);
      assert.ok(apart >= 8 - 0.01, `${a.name} and ${b.name} are ${apart} px apart`);
    }
  }

  // Space held three quarters of a second: one key, one move.
  const space = await page.$('#touch button[data-code="Space"]');
  const box = await space.boundingBox();
  const before = await keyReads(page);
  await page.touchscreen.touchStart(box.x + box.width / 2, box.y + box.height / 2);
  await waitForKeyRead(page, before);
  await new Promise((resolve) => setTimeout(resolve, 750));
  await page.touchscreen.touchEnd();
  await waitForKeyRead(page, before);
  assert.equal(await keyReads(page), before + 1, 'a held key pressed more than once');

  // Esc asks; No keeps the game, Yes ends it.
  await page.tap('#touch button[data-code="Escape"]');
  await waitInPage(page, () => !document.querySelector('#ask-esc').hidden, 'the question');
  assert.equal(await gameState(page), 'running');
  await page.tap('#esc-no');
  assert.equal(await isShown(page, '#ask-esc'), false);
  assert.equal(await keyReads(page), before + 1, 'No pressed a key');
  await page.tap('#touch button[data-code="Escape"]');
  await page.tap('#esc-yes');
  await waitInPage(page, () => window.zemmat.state === 'ended', 'Yes to end the game');
  await page.close();
});
