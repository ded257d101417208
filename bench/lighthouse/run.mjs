// Not a test: Lighthouse's mobile audit (simulated slow 4G, 4x CPU slowdown) of the built page,
// served with compression as a real host serves it, in Debian's chromium.
//   node bench/lighthouse/run.mjs WEB_DIR
// Prints the performance, accessibility and best-practices scores, the metrics behind the
// first, and the longest main-thread tasks as Lighthouse counts them (under its slowdown).
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';

import {kChromium} from '../../tests/web/support/browser.mjs';
import {serveFolder} from '../../tests/web/support/server.mjs';

const [webDir] = process.argv.slice(2);
if (!webDir) {
  console.error('usage: run.mjs WEB_DIR');
  process.exit(2);
}

const server = await serveFolder(webDir, {gzip: true});
const flags = ['--headless=new', '--disable-gpu', '--no-first-run', '--no-default-browser-check'];
if (process.getuid?.() === 0) flags.push('--no-sandbox');  // chromium's sandbox refuses root
const chrome = await chromeLauncher.launch({chromePath: kChromium, chromeFlags: flags});
try {
  const result = await lighthouse(server.url, {
    port: chrome.port,
    output: 'json',
    logLevel: 'error',
    onlyCategories: ['performance', 'accessibility', 'best-practices'],
  });
  const lhr = result.lhr;
  const score = (name) => Math.round(100 * lhr.categories[name].score);
  console.log(`lighthouse ${lhr.lighthouseVersion}, ${lhr.configSettings.formFactor}, ` +
              `${lhr.configSettings.throttlingMethod} throttling`);
  console.log(`performance ${score('performance')}, accessibility ${score('accessibility')}, ` +
              `best practices ${score('best-practices')}`);
  for (const id of ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time',
                    'cumulative-layout-shift', 'speed-index']) {
    console.log(`  ${id}: ${lhr.audits[id].displayValue}`);
  }
  const tasks = lhr.audits['long-tasks']?.details?.items ?? [];
  const longest = tasks.reduce((m, t) => Math.max(m, t.duration), 0);
  console.log(`longest main-thread task: ${longest.toFixed(0)} ms`);
  for (const t of tasks.slice(0, 5)) {
    console.log(`  ${t.duration.toFixed(0)} ms at ${t.startTime.toFixed(0)} ms: ${t.url}`);
  }
  for (const [name, category] of Object.entries(lhr.categories)) {
    for (const ref of category.auditRefs) {
      const audit = lhr.audits[ref.id];
      if (ref.weight > 0 && audit.score !== null && audit.score < 1) {
        console.log(`  ${name}: ${ref.id} ${audit.score} ${audit.displayValue ?? ''}`);
      }
    }
  }
} finally {
  await chrome.kill();
  await server.close();
}
