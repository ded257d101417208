// Debian's chromium, headless, driven through puppeteer-core (which brings no browser of its
// own), with a fresh profile each time and everything that would reach the network switched off.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export const kChromium = process.env.ZEMMAT_CHROMIUM || '/usr/bin/chromium';

// Resolves to a browser whose close() also removes its profile. `scale` is the screen's
// device pixels per CSS pixel, as a HiDPI screen has them (emulating it through the protocol
// instead leaves ResizeObserver's device-pixel sizes at CSS pixels). Puppeteer mutes the
// sound unless `sound`; the tests need none, they record what the page schedules.
export async function launchBrowser({scale = 1, sound = false} = {}) {
  if (!fs.existsSync(kChromium)) {
    throw new Error(`${kChromium} not found (package chromium); scripts/install-deps.sh test ` +
                    'installs what the tests use');
  }
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zemmat-chromium-'));
  const args = ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--no-first-run', '--no-default-browser-check'];
  // Chromium refuses to start its sandbox as root, which is how CI runs.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  if (scale !== 1) args.push(`--force-device-scale-factor=${scale}`);
  const browser = await puppeteer.launch({
    executablePath: kChromium,
    headless: true,
    userDataDir: profile,
    args,
    ignoreDefaultArgs: sound ? ['--mute-audio'] : [],
    // The DevTools protocol over a pipe: no debugging port open on the machine.
    pipe: true,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    try {
      await close();
    } finally {
      fs.rmSync(profile, {recursive: true, force: true});
    }
  };
  return browser;
}
