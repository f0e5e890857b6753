#!/usr/bin/env node
// Runs the page's browser tests in every engine against one server of the
// built site (make web-test):
//   node tests/run.mjs [FILE…]
// GRIFOGRAF_ENGINES names the engines (default chromium,firefox,webkit),
// GRIFOGRAF_TEST_JOBS how many test files run at once in each engine
// (default 2). WebKit gets the two locales the tests browse in, built with
// localedef where glibc has none.
// Each engine's report is printed whole when it ends; any failure in any
// engine fails the run.
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { EngineNames } from './support/engines.mjs';
import { outputDir, siteDir } from './support/browser.mjs';
import { serveSite } from '../scripts/serve.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const engines = (process.env.GRIFOGRAF_ENGINES ?? EngineNames.join(',')).split(',').filter((e) => e !== '');
for (const engine of engines) {
  if (!EngineNames.includes(engine)) {
    console.error(`run: no engine ${engine}: one of ${EngineNames.join(', ')}`);
    process.exit(2);
  }
}
const jobs = Number(process.env.GRIFOGRAF_TEST_JOBS ?? 2);
const files = process.argv.length > 2 ? process.argv.slice(2).map((f) => resolve(f))
  : readdirSync(here).filter((f) => f.endsWith('.test.mjs')).sort().map((f) => join(here, f));

// The locales Firefox and WebKit browse in (each engine's process locale).
function buildLocales() {
  const folder = join(outputDir, 'locales');
  for (const name of ['ru_RU', 'en_US']) {
    if (existsSync(join(folder, `${name}.UTF-8`, 'LC_CTYPE'))) continue;
    mkdirSync(folder, { recursive: true });
    const made = spawnSync('localedef', ['-i', name, '-f', 'UTF-8', join(folder, `${name}.UTF-8`)], { encoding: 'utf8' });
    // localedef warns with status 1 and still writes the locale.
    if (!existsSync(join(folder, `${name}.UTF-8`, 'LC_CTYPE'))) throw new Error(`localedef ${name}: ${made.stderr}`);
  }
  return folder;
}

function runEngine(engine, env) {
  return new Promise((done) => {
    const started = Date.now();
    const child = spawn(process.execPath, ['--test', `--test-concurrency=${jobs}`, ...files],
      { env: { ...env, GRIFOGRAF_ENGINE: engine }, stdio: ['ignore', 'pipe', 'pipe'] });
    let report = '';
    child.stdout.on('data', (chunk) => { report += chunk; });
    child.stderr.on('data', (chunk) => { report += chunk; });
    child.on('close', (code, signal) => done({ engine, code: code ?? 1, signal, report, seconds: (Date.now() - started) / 1000 }));
  });
}

const { server, url } = await serveSite(siteDir, 0);
const env = { ...process.env, GRIFOGRAF_SITE_URL: url,
  GRIFOGRAF_CLI_CACHE: mkdtempSync(join(tmpdir(), 'grifograf-cli-runs-')) };
try {
  if (engines.includes('webkit')) env.GRIFOGRAF_LOCPATH = buildLocales();
  const results = await Promise.all(engines.map((engine) => runEngine(engine, env)));
  for (const result of results) {
    console.log(`\n# ${result.engine}: ${result.seconds.toFixed(1)} s\n${result.report}`);
  }
  const failed = results.filter((r) => r.code !== 0);
  console.log(`# engines: ${results.map((r) => `${r.engine} ${r.code === 0 ? 'passed' : 'FAILED'} in ${r.seconds.toFixed(1)} s`).join(', ')}`);
  process.exitCode = failed.length === 0 ? 0 : 1;
} finally {
  rmSync(env.GRIFOGRAF_CLI_CACHE, { recursive: true, force: true });
  server.closeAllConnections();
  server.close();
}
