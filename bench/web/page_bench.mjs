#!/usr/bin/env node
// The browser page's figures, in the headless Chromium the tests use, on
// 127.0.0.1 (make web-bench; the page must be built):
//   - cold load to the first table in the page (fresh profile, no cache, no
//     service worker): median and the slowest of RUNS loads;
//   - a recalculation with 50 frets as the button runs it (the table, the
//     picture and the preview drawn anew), with the page laid out again after
//     it, in each of ENGINES (default chromium,firefox): median and 95th
//     percentile of ROUNDS, and of ROUNDS / 4 from the click to the new
//     preview decoded with the preview on screen;
//   - every byte a cold load transfers, as sent (gzip from the server).
// Prints one JSON object; the machine's load average is part of it.
import { loadavg, cpus } from 'node:os';
import { serveSite } from '../../web/scripts/serve.mjs';
import { chromium, chromiumArguments, siteDir } from '../../web/tests/support/browser.mjs';
import { launchEngine } from '../../web/tests/support/engines.mjs';

const Runs = Number(process.env.RUNS ?? 15);
const Rounds = Number(process.env.ROUNDS ?? 400);
const Engines = (process.env.ENGINES ?? 'chromium,firefox').split(',');

const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
};
const round = (value) => Math.round(value * 100) / 100;
const figures = (values) => ({ median: round(percentile(values, 50)), p95: round(percentile(values, 95)) });

// In one engine, with 50 frets: from the button's click to the laid-out
// table, canvas and (below the fold, not on screen) the preview's new file;
// then with the preview scrolled on screen, from the click to the new
// preview decoded as well. Two scale lengths in turn, so that every round
// draws a new table, picture and preview.
async function recalculationTimes(name, url) {
  const engine = await launchEngine(name);
  try {
    const page = await engine.newPage({ locale: 'ru-RU', width: 1280, height: 900 });
    await page.goto(url);
    await page.waitForSelector('body[data-ready]');
    await page.selectOption('#ComboBox1', '50');
    const times = await page.evaluate(async (rounds) => {
      const button = document.getElementById('Button1');
      const edit = document.getElementById('Edit1');
      const image = document.getElementById('preview');
      const frame = [];
      for (let i = 0; i < rounds; ++i) {
        edit.value = i % 2 ? '648,7' : '647,7';
        const start = performance.now();
        button.click();
        void document.body.offsetHeight;  // the layout of the new table
        frame.push(performance.now() - start);
        if (i % 20 === 19) await new Promise((done) => setTimeout(done, 0));
      }
      document.getElementById('preview-panel').scrollIntoView();
      await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 50)));
      const preview = [];
      for (let i = 0; i < rounds / 4; ++i) {
        edit.value = i % 2 ? '648,7' : '647,7';
        const start = performance.now();
        button.click();
        void document.body.offsetHeight;
        await image.decode().catch(() => undefined);
        preview.push(performance.now() - start);
      }
      return { frame, preview };
    }, Rounds);
    const rows = await page.evaluate(() => document.querySelectorAll('#StringGrid1 tbody tr').length);
    await page.close();
    return { rounds: Rounds, rows, clickToFrame: figures(times.frame), clickToPreviewOnScreen: figures(times.preview) };
  } finally {
    await engine.close();
  }
}

const { server, url } = await serveSite(siteDir, 0);
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: chromiumArguments() });
try {
  const loads = [];
  let transferred = 0;
  const files = {};
  for (let run = 0; run < Runs; ++run) {
    const context = await browser.newContext({ locale: 'ru-RU', serviceWorkers: 'block' });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    const names = new Map();
    let bytes = 0;
    // The page's own blob: addresses (the preview) cross no network.
    cdp.on('Network.responseReceived', (e) => {
      if (!e.response.url.startsWith('blob:')) names.set(e.requestId, new URL(e.response.url).pathname);
    });
    cdp.on('Network.loadingFinished', (e) => {
      if (!names.has(e.requestId)) return;
      bytes += e.encodedDataLength;
      if (run === 0) files[names.get(e.requestId)] = e.encodedDataLength;
    });
    await page.goto(url);
    await page.waitForSelector('body[data-ready]');
    await page.waitForLoadState('networkidle');
    loads.push(await page.evaluate(() => performance.getEntriesByName('grifograf-first-table')[0].startTime));
    if (run === 0) transferred = bytes;
    await context.close();
  }

  const recalculation = {};
  for (const engine of Engines) recalculation[engine] = await recalculationTimes(engine, url);

  console.log(JSON.stringify({
    machine: { cpus: cpus().length, loadAverage: loadavg().map(round) },
    coldLoadToFirstTableMs: { runs: Runs, median: round(percentile(loads, 50)), max: round(Math.max(...loads)) },
    recalculation50FretsMs: recalculation,
    transferredBytes: { total: transferred, files },
  }, null, 2));
} finally {
  await browser.close();
  server.close();
}
