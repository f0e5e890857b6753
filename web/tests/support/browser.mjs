// What the page's browser tests share: the built site served on 127.0.0.1
// (once for the whole run by tests/run.mjs, which names it in
// GRIFOGRAF_SITE_URL; else by each test file), the engine of the run
// (GRIFOGRAF_ENGINE, see engines.mjs), the batch command to compare with,
// and the seeded inputs.
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, mkdirSync, readFileSync, renameSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium, chromiumArguments, engineName, launchEngine } from './engines.mjs';

export { chromium, chromiumArguments, engineName };
import { serveSite } from '../../scripts/serve.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const top = resolve(here, '../../..');
export const siteDir = resolve(process.env.GRIFOGRAF_SITE_DIR ?? `${top}/build-web/site`);
export const outputDir = resolve(process.env.GRIFOGRAF_WEB_OUTPUT ?? `${top}/build-web/test-output`);
export const printCheck = resolve(process.env.GRIFOGRAF_PRINT_CHECK ?? `${top}/build/tests/templates/template_print_check`);
export const cliProgram = resolve(process.env.GRIFOGRAF_CLI ?? `${top}/build/cli/grifograf-cli`);
mkdirSync(outputDir, { recursive: true });

export async function startBrowser() {
  const shared = process.env.GRIFOGRAF_SITE_URL;
  const served = shared ? { url: shared } : await serveSite(siteDir, 0);
  const engine = await launchEngine();
  return {
    url: served.url,
    engine,
    async close() {
      await engine.close();
      if (served.server) await new Promise((done) => served.server.close(done));
    },
  };
}

// A page of the site under a browser locale, its first calculation done.
// Its `context.close()` ends it.
// `ready` is what to wait for instead of the first calculation.
export async function openPage(session, { locale = 'ru-RU', width = 1280, height = 900, hash = '', url,
  ready = 'body[data-ready]' } = {}) {
  const page = await session.engine.newPage({ locale, width, height });
  await page.goto((url ?? session.url) + hash);
  await page.waitForSelector(ready);
  return { page, context: { close: () => page.close() }, errors: page.errors };
}

export const Separators = { 'ru-RU': ',', 'en-US': '.' };

// One calculation as a user makes it: both texts typed, both lists picked,
// the button pressed.
export async function calculateIn(page, { M, K, N, S }) {
  await page.fill('#Edit1', M);
  await page.fill('#Edit2', K);
  // Picking a list entry calculates too, as in the window; the button last.
  await page.selectOption('#ComboBox1', N);
  await page.selectOption('#ComboBox2', S);
  await page.click('#Button1');
}

export async function tableRows(page) {
  return page.evaluate(() => [...document.querySelectorAll('#StringGrid1 tbody tr')]
    .map((row) => [...row.cells].map((cell) => cell.textContent)));
}

// The files the page offers to download: html, bmp, csv, svg, dxf.
export async function offeredFiles(page) {
  return page.evaluate(() => [...document.querySelectorAll('[data-download]')].filter((b) => !b.hidden)
    .map((b) => b.dataset.download));
}

// The preview's bytes: the SVG file the page shows, or null while it shows none.
export async function previewBytes(page) {
  const bytes = await page.evaluate(async () => {
    const panel = document.getElementById('preview-panel');
    const image = document.getElementById('preview');
    // The file the preview shows, taken as the image on screen takes it.
    const source = image.dataset.src || image.src;
    if (panel.hidden || !source) return null;
    return Array.from(new Uint8Array(await (await fetch(source)).arrayBuffer()));
  });
  return bytes && Buffer.from(bytes);
}

// Template settings as a user enters them: each field of `settings`
// (selector → text) typed in or picked from its list.
export async function enterSettings(page, settings) {
  for (const [selector, value] of Object.entries(settings)) {
    if (selector.endsWith('List')) await page.selectOption(selector, value);
    else await page.fill(selector, value);
  }
}

// A 32-bit uncompressed BMP's pixels as RGBA rows, top row first (the BMP
// holds them bottom row first, blue, green, red, 0).
export function decodeBmp(bytes) {
  if (bytes.toString('latin1', 0, 2) !== 'BM') throw new Error('not a BMP');
  const offset = bytes.readUInt32LE(10);
  const width = bytes.readInt32LE(18);
  const height = bytes.readInt32LE(22);
  if (bytes.readUInt16LE(28) !== 32 || bytes.readUInt32LE(30) !== 0) throw new Error('not a 32-bit plain BMP');
  const rows = Math.abs(height);
  const rgba = Buffer.alloc(width * rows * 4);
  for (let y = 0; y < rows; ++y) {
    const source = offset + (height > 0 ? rows - 1 - y : y) * width * 4;
    for (let x = 0; x < width; ++x) {
      const at = source + 4 * x;
      const to = (y * width + x) * 4;
      rgba[to] = bytes[at + 2];
      rgba[to + 1] = bytes[at + 1];
      rgba[to + 2] = bytes[at];
      rgba[to + 3] = 255;
    }
  }
  return { width, height: rows, rgba };
}

// SHA-256 of the canvas's RGBA pixels, and its size, taken in the page.
export async function canvasDigest(page) {
  return page.evaluate(async () => {
    const canvas = document.getElementById('Image1');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', data));
    return { width: canvas.width, height: canvas.height, sha256: Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('') };
  });
}

export function bmpDigest(bytes) {
  const { width, height, rgba } = decodeBmp(bytes);
  return { width, height, sha256: createHash('sha256').update(rgba).digest('hex') };
}

// The message the window's command ends with for these inputs: the
// calculation's, or the picture's where the page draws one (the batch
// command's --bmp run draws as the window does; a picture without pixels
// is no failure of the drawing, only of its saving).
export function commandMessage(inputs, separator, drawn, bmpFile = '/dev/null') {
  const run = runCli(inputs, separator, drawn ? ['--bmp', bmpFile] : []);
  return run.status === 0 || run.error === 'Cannot save an empty picture.' ? '' : run.error;
}

export async function pageMessage(page) {
  return (await page.textContent('#message')) ?? '';
}

// The batch command's run: {status, rows, error}, and the files it writes.
// A run of the test command (tests/run.mjs) keeps each run's outputs in
// GRIFOGRAF_CLI_CACHE, so that the engines share one run of each command.
const OutputOptions = ['--html', '--bmp', '--csv', '--svg', '--dxf', '--pdf'];
export function runCli({ M, K, N, S }, separator, extra = []) {
  const args = ['--scale', M, '--coef', K, '--frets', N, '--strings', S, '--decimal', separator, ...extra];
  const outputs = args.flatMap((arg, i) => OutputOptions.includes(arg) && !args[i + 1].startsWith('/dev/')
    ? [[i + 1, args[i + 1]]] : []);
  const cache = process.env.GRIFOGRAF_CLI_CACHE;
  const key = cache && createHash('sha256').update(JSON.stringify(args.map((arg, i) =>
    outputs.some(([at]) => at === i) ? '' : arg))).digest('hex');
  const kept = key && join(cache, `${key}.json`);
  let run;
  if (kept && existsSync(kept)) {
    run = JSON.parse(readFileSync(kept, 'utf8'));
  } else {
    const done = spawnSync(cliProgram, args, { encoding: 'utf8' });
    if (done.error) throw done.error;
    run = { status: done.status, stdout: done.stdout, stderr: done.stderr,
      files: outputs.map(([, path]) => existsSync(path) ? readFileSync(path).toString('base64') : null) };
    // A picture of a hundred megabytes is read once, never kept.
    if (kept && run.files.every((file) => file === null || file.length < (32 << 20))) {
      const scratch = `${kept}.${process.pid}`;
      writeFileSync(scratch, JSON.stringify(run));
      renameSync(scratch, kept);
    }
  }
  outputs.forEach(([, path], i) => {
    if (run.files[i] !== null) writeFileSync(path, Buffer.from(run.files[i], 'base64'));
  });
  const rows = run.stdout.split('\n').filter((line) => line !== '').map((line) => line.split('\t'));
  return { status: run.status, rows, error: run.stderr.trim() };
}

export function readBytes(path) {
  return readFileSync(path);
}

// A small seeded generator (mulberry32), so every run tries the same inputs.
export function seeded(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Inputs written with "," as the separator; `withSeparator` writes them
// with another. The edge inputs of the calculation, then seeded ones.
export function calculationCases(count = 14, seed = 22) {
  const cases = [
    { M: '647,7', K: '1,05946', N: '21', S: '6' },
    { M: '647,7', K: '1,05946', N: '50', S: '4' },
    { M: '647,7', K: '1,05946', N: '2', S: '5' },
    { M: '  +647,7 ', K: '1,05946', N: '12', S: '6' },
    { M: '6,477E2', K: '1,05946', N: '21', S: '6' },
    { M: '647,7e', K: '1,05946', N: '21', S: '6' },
    { M: ',', K: '1,05946', N: '10', S: '6' },
    { M: '647,7', K: '1', N: '5', S: '6' },
    { M: '647,7', K: '0,5', N: '6', S: '6' },
    { M: '647,7', K: '-1', N: '7', S: '6' },
    { M: '-647,7', K: '1,05946', N: '21', S: '6' },
    { M: '1e30', K: '1,05946', N: '3', S: '6' },
    { M: '0', K: '0', N: '4', S: '6' },
    { M: '1e-50', K: '1,05946', N: '9', S: '6' },
  ];
  const random = seeded(seed);
  for (let i = 0; i < count; ++i) {
    const M = (300 + random() * 700).toFixed(1 + Math.floor(random() * 3));
    const K = (1.01 + random() * 0.09).toFixed(5);
    const N = String(2 + Math.floor(random() * 49));
    const S = String(4 + Math.floor(random() * 3));
    cases.push({ M: M.replace('.', ','), K: K.replace('.', ','), N, S });
  }
  return cases;
}

export function withSeparator(inputs, separator) {
  const write = (text) => text.replaceAll(',', separator);
  return { ...inputs, M: write(inputs.M), K: write(inputs.K) };
}

// The failures of the calculation, each as the desktop reports it.
export const FailingCases = [
  { M: 'abc', K: '1,05946', N: '21', S: '6' },
  { M: '', K: '1,05946', N: '21', S: '6' },
  { M: '647,7', K: '0', N: '21', S: '6' },
  { M: '647,7', K: '1e-50', N: '21', S: '6' },
  { M: '1e39', K: '1,05946', N: '21', S: '6' },
  { M: '1e5000', K: '1,05946', N: '21', S: '6' },
  { M: '647,7', K: '0,1', N: '50', S: '6' },
  { M: '647,7', K: '1 05946', N: '21', S: '6' },
  { M: '647;7', K: '1,05946', N: '21', S: '6' },
];
