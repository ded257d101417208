// Debian's chromium, headless, driven through puppeteer-core (which brings no browser of its
// own), with a fresh profile each time and everything that would reach the network switched off.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

// The first of Chromium's command names on the PATH: chromium on Debian, chromium-browser on
// Fedora.
function findChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    for (const dir of (process.env.PATH || '').split(path.delimiter)) {
      const file = path.join(dir || '.', name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch {}
    }
  }
  return '/usr/bin/chromium';
}

export const kChromium = process.env.ZEMMAT_CHROMIUM || findChromium();

// The suite runs in parallel with builds and other browsers: the page's timers, which pace its
// tones, should wake when due rather than when the machine gets round to them. Where allowed
// (as root, how CI runs), the browser's processes (its process group, the zygote that forks the
// pages among them) run ahead of the rest; elsewhere they run as they are.
function raisePriority(pid) {
  if (!pid || process.getuid?.() !== 0) return;
  try {
    execFileSync('renice', ['-n', '-10', '-g', String(pid)], {stdio: 'ignore'});
  } catch {
    // Not allowed after all: the tests still run, only at the usual priority.
  }
}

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
  raisePriority(browser.process()?.pid);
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
