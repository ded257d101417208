// The page for every player: axe-core finds nothing in any of its states, each start-screen
// control takes its own taps on a phone held either way, and a system that asks for reduced
// motion sees the title's circles already drawn, without their tones.
import assert from 'node:assert/strict';
import {createRequire} from 'node:module';
import {test} from 'node:test';

import {canvasPixels, isShown, openGame, startGame, waitForKeyRead, waitInPage} from './support/game.mjs';
import {useBrowser} from './support/session.mjs';

const session = useBrowser();
const kAxe = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

async function axeViolations(page) {
  if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({path: kAxe});
  const result = await page.evaluate(() => window.axe.run(document));
  return result.violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target)
                                                                    .join(', ')})`);
}

test('axe-core: no violations on the start screen, rules, game, Esc question, verdict, again, review',
     async () => {
       // F9 at every turn: the computer wins in a few seconds (see announce.test.mjs).
       const keys = `space space ${Array(60).fill('f9').join(' ')}`;
       const page = await openGame(session.browser, session.url,
                                   {query: `?seed=1&keys=${encodeURIComponent(keys)}`,
                                    touch: true});
       const states = {};
       await waitInPage(page, () => window.zemmat?.state === 'start', 'the start screen');
       assert.ok(await isShown(page, '#howto'), 'the rules panel of a first visit');
       states['rules panel'] = await axeViolations(page);
       await page.click('#howto-close');
       states['start screen'] = await axeViolations(page);
       await page.keyboard.press('Enter');
       await waitInPage(page, () => window.zemmatA11y.log.length > 4, 'the game under way');
       states['a game'] = await axeViolations(page);
       await page.tap('#touch [data-code="Escape"]');
       assert.ok(await isShown(page, '#ask-esc'), 'the Esc question');
       states['the Esc question'] = await axeViolations(page);
       await page.tap('#esc-no');
       await waitInPage(page, () => /wins/.test(window.zemmatA11y.log.at(-1)), 'the verdict');
       states['the verdict'] = await axeViolations(page);
       await waitInPage(page, () => window.zemmat.state === 'ended', 'the end of the program');
       assert.ok(await isShown(page, '#again'));
       states['play again'] = await axeViolations(page);
       await page.tap('#review-open');
       assert.ok(await isShown(page, '#review'));
       states['the review'] = await axeViolations(page);
       for (const [state, violations] of Object.entries(states)) {
         assert.deepEqual(violations, [], state);
       }
       await page.close();
     });

// Each control's centre, as a finger taps it, must be the control itself; a tap there works
// it and does not start the game.
for (const [width, height] of [[360, 800], [390, 844], [844, 390]]) {
  test(`every start-screen control takes its own taps at ${width}x${height}`, async () => {
    // A game left unfinished and a record, so that the start screen shows all it can: the
    // choice to continue and the record with its button.
    const page = await openGame(session.browser, session.url, {
      width, height, touch: true, keptGame: true,
      init: [() => {
        localStorage.setItem('zemmat-howto-seen', '1');
        localStorage.setItem('zemmat.game', 'zemmat game 1\nlevel original\nlang en\n' +
                             'random 1\nkeys 0\ncheck \nend\n');
        localStorage.setItem('zemmat.record',
                             'zemmat record 1\noriginal 3 2 1 2\nstrong 0 1 0 0\nend\n');
      }]});
    await waitInPage(page, () => window.zemmat?.state === 'start', 'the start screen');
    // Every control shown; a question's buttons are hidden until it is asked.
    const controls = await page.$$eval('#start button, #controls > button', (buttons) =>
      buttons.filter((b) => b.checkVisibility()).map((b) => {
        // As a finger does, the start screen scrolled to the control first where it is long.
        b.scrollIntoView({block: 'nearest'});
        const r = b.getBoundingClientRect();
        const x = r.left + r.width / 2, y = r.top + r.height / 2;
        const hit = document.elementFromPoint(x, y);
        return {name: b.textContent.trim(), x, y, own: !!hit && b.contains(hit),
                inside: x >= 0 && y >= 0 && x < innerWidth && y < innerHeight};
      }));
    for (const c of controls) {
      assert.ok(c.inside && c.own, `${c.name} at (${c.x}, ${c.y}) is covered or off screen`);
    }
    const choices = [['#start [data-lang="ru"]', 'aria-checked'],
                     ['#start [data-lang="en"]', 'aria-checked'],
                     ['#level [data-level="strong"]', 'aria-pressed'],
                     ['#level [data-level="beginner"]', 'aria-pressed'],
                     ['#level [data-level="original"]', 'aria-pressed'],
                     ['#palette [data-palette="clear"]', 'aria-pressed'],
                     ['#palette [data-palette="original"]', 'aria-pressed']];
    for (const [selector, attribute] of choices) {
      await page.tap(selector);
      assert.equal(await page.$eval(selector, (b, a) => b.getAttribute(a), attribute), 'true',
                   `${selector} did not take its tap`);
      assert.equal(await page.evaluate(() => window.zemmat.state), 'start',
                   `a tap on ${selector} started the game`);
    }
    // The hint's key has a button at the levels where F2 hints, beginner and strong.
    for (const [level, shown] of [['strong', true], ['beginner', true], ['original', false]]) {
      await page.tap(`#level [data-level="${level}"]`);
      assert.equal(await page.$eval('#f2', (b) => b.offsetParent !== null), shown,
                   `the F2 button at ${level}`);
    }
    // The level row speaks the chosen language too.
    await page.tap('#start [data-lang="ru"]');
    assert.match(await page.$eval('#level', (e) => e.textContent),
                 /компьютер:.*начинающий.*сильный/s);
    await page.close();
  });
}

test('Tab reaches every control with a ring; on the board Tab is the game\'s, Shift+Tab leaves',
     async () => {
       // The rules panel open, as on a first visit, with its close button.
       const page = await openGame(session.browser, session.url, {
         query: `?seed=1&keys=${encodeURIComponent('space space')}`,
         init: [() => localStorage.removeItem('zemmat-howto-seen')]});
       await waitInPage(page, () => window.zemmat?.state === 'start', 'the start screen');
       const reached = new Set();
       for (let i = 0; i < 20; ++i) {
         await page.keyboard.press('Tab');
         const focus = await page.evaluate(() => {
           const e = document.activeElement;
           if (e === document.body) return null;  // past the last control, out of the page
           return {id: e.id || e.dataset.lang || e.dataset.level || e.dataset.palette || e.tagName,
                   name: e.getAttribute('aria-label') || e.textContent.trim(),
                   ring: getComputedStyle(e).outlineStyle !== 'none'};
         });
         if (!focus) continue;
         assert.ok(focus.ring && focus.name, `${focus.id} has no focus ring or no name`);
         reached.add(focus.id);
       }
       for (const id of ['en', 'ru', 'beginner', 'original', 'strong', 'clear', 'mute', 'fullscreen',
                         'howto-button', 'howto-close', 'screen']) {
         assert.ok(reached.has(id), `Tab never reaches ${id}: ${[...reached]}`);
       }
       assert.equal(await page.evaluate(() => window.zemmat.state), 'start', 'Tab started a run');
       // Space on a focused choice works it and does not start the game.
       await page.focus('#palette [data-palette="clear"]');
       await page.keyboard.press('Space');
       assert.equal(await page.$eval('#palette [data-palette="clear"]',
                                     (b) => b.getAttribute('aria-pressed')), 'true');
       await page.focus('#palette [data-palette="original"]');
       await page.keyboard.press('Enter');
       assert.equal(await page.evaluate(() => window.zemmat.state), 'start');

       await page.focus('#screen');
       await page.keyboard.press('x');  // any key on the board starts the game
       await waitInPage(page, () => window.zemmat.waitingForKey, 'the human\'s turn');
       const reads = await page.evaluate(() => window.zemmat.keyReads);
       await page.keyboard.press('Tab');
       await waitInPage(page, (n) => window.zemmat.keyReads > n, 'the game to read Tab', 60000,
                        reads);
       assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
       await page.keyboard.down('Shift');
       await page.keyboard.press('Tab');
       await page.keyboard.up('Shift');
       assert.equal(await page.evaluate(() => document.activeElement.id), 'mute');
       await page.close();
     });

// The clear palette, once chosen, is remembered and shows on the canvas: the human's checkers
// dark, none of the original's light red. The program's screen is the original's either way.
test('the clear palette is remembered and reaches the canvas', async () => {
  const query = `?seed=1&keys=${encodeURIComponent('space space')}`;
  const page = await openGame(session.browser, session.url, {query});
  await page.click('#palette [data-palette="clear"]');
  await page.reload({waitUntil: 'load'});
  assert.equal(await page.$eval('#palette [data-palette="clear"]',
                                (b) => b.getAttribute('aria-pressed')), 'true', 'not remembered');
  await startGame(page);
  await page.evaluate(() => localStorage.removeItem('zemmat-palette'));  // other tests' default
  await waitForKeyRead(page);
  const {rgba} = await canvasPixels(page);
  const colours = new Set();
  for (let i = 0; i < rgba.length; i += 4) colours.add(rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]);
  assert.ok(colours.has(0x7A1E00) && colours.has(0xE6FFE6), 'no clear checker colours');
  assert.ok(!colours.has(0xFF5555) && !colours.has(0x55FF55), 'the original checker colours');
  assert.ok(await page.evaluate(() => window.zemmat.screen().includes(12)),
            'the screen itself is no longer in the original colour numbers');
  await page.close();
});

// The first picture the canvas shows, and whether it holds white: the circles are drawn in
// colours 0 to 14, and white (15) comes only with the title's name after them.
function recordFirstPicture() {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function(...args) {
    if (window.__firstHasWhite === undefined && window.zemmat?.state === 'running') {
      window.__firstHasWhite = window.zemmat.screen().includes(15);
    }
    return put.apply(this, args);
  };
}

for (const reduce of [true, false]) {
  test(`prefers-reduced-motion ${reduce ? 'reduce: the circles at once, silent' :
                                          'unset: the circles grow with their tones'}`,
       async () => {
         const page = await openGame(session.browser, session.url,
                                     {query: '?seed=1', init: [recordFirstPicture]});
         await page.evaluate(() => window.zemmatLanguage.choose('en'));
         if (reduce) {
           await page.emulateMediaFeatures([{name: 'prefers-reduced-motion', value: 'reduce'}]);
         }
         await startGame(page);
         await waitInPage(page, () => window.__firstHasWhite !== undefined, 'a first picture');
         assert.equal(await page.evaluate(() => window.__firstHasWhite), reduce);
         // The title's name follows the circles in both: then their tones are all scheduled.
         await waitInPage(page, () => window.zemmat.screen().includes(15), 'the title\'s name');
         const titleTones = await page.evaluate(
             () => window.__zemmatAudio.filter((e) => e.what === 'freq' && e.value <= 600).length);
         assert.equal(titleTones, reduce ? 0 : 20);
         const howto = await page.$eval('#howto-text', (e) => e.textContent);
         assert.match(howto, /reduced motion[\s\S]*To have the circles back/);
         await page.close();
       });
}
