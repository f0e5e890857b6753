// The page itself in each engine: its address, offline use, languages, accessibility.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, truncateSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import {
  FailingCases, Separators, calculateIn, calculationCases, engineName, openPage, outputDir, pageMessage, previewBytes,
  runCli, siteDir, startBrowser, tableRows, withSeparator,
} from './support/browser.mjs';
import { serveSite } from '../scripts/serve.mjs';

const axePath = resolve(fileURLToPath(new URL('.', import.meta.url)), '../node_modules/axe-core/axe.min.js');
let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

const Defaults = { M: '647,7', K: '1,05946', N: '21', S: '6' };

test('the address restores every input and setting, also under another locale', async () => {
  const { page, context } = await openPage(session, { locale: 'ru-RU' });
  const inputs = { M: '612,5', K: '1,0595', N: '24', S: '4' };
  await page.fill('#nutWidthEdit', '41,3');
  await page.fill('#endWidthEdit', '55');
  await page.fill('#endMarginEdit', '7,5');
  await page.fill('#slotWidthEdit', '0,55');
  await page.selectOption('#paperList', 'letter');
  await page.selectOption('#unitsList', 'in');
  // A fanned board; the spread at the saddle left to its default.
  await page.fill('#nutStringsEdit', '34,5');
  await page.fill('#trebleScaleEdit', '575,25');
  await page.selectOption('#perpendicularFretList', '7');
  await page.click('#language');
  await calculateIn(page, inputs);
  const address = await page.url();
  const fields = ['#Edit1', '#Edit2', '#ComboBox1', '#ComboBox2', '#nutWidthEdit', '#endWidthEdit',
    '#endMarginEdit', '#slotWidthEdit', '#nutStringsEdit', '#saddleStringsEdit', '#trebleScaleEdit',
    '#perpendicularFretList', '#paperList', '#unitsList'];
  const values = async (p) => Promise.all(fields.map((f) => p.inputValue(f)));
  const before = await values(page);
  assert.deepEqual(before, ['612,5', '1,0595', '24', '4', '41,3', '55', '7,5', '0,55', '34,5', '', '575,25', '7',
    'letter', 'in']);
  const rows = await tableRows(page);
  const preview = await previewBytes(page);
  await context.close();

  const again = await openPage(session, { locale: 'ru-RU', hash: address.slice(address.indexOf('#')) });
  assert.deepEqual(await values(again.page), before);
  assert.deepEqual(await tableRows(again.page), rows);
  assert.ok((await previewBytes(again.page)).equals(preview));
  assert.equal(await again.page.getAttribute('html', 'lang'), 'en');
  await again.context.close();

  // Opened where the separator is a point, the numbers are written with it,
  // and the template is the batch command's for them.
  const elsewhere = await openPage(session, { locale: 'en-US', hash: address.slice(address.indexOf('#')) });
  const pointed = before.map((v) => v.replace(',', '.'));
  assert.deepEqual(await values(elsewhere.page), pointed);
  assert.deepEqual(await tableRows(elsewhere.page), runCli(withSeparator(inputs, '.'), '.').rows);
  const svg = join(mkdtempSync(join(tmpdir(), 'grifograf-address-')), 'board.svg');
  const cli = runCli(withSeparator(inputs, '.'), '.', ['--nut-width', '41.3', '--end-width', '55', '--end-margin', '7.5',
    '--slot-width', '0.55', '--nut-strings', '34.5', '--treble-scale', '575.25', '--perpendicular-fret', '7',
    '--paper', 'letter', '--units', 'in', '--svg', svg]);
  assert.equal(cli.status, 0, cli.error);
  assert.ok((await previewBytes(elsewhere.page)).equals(readFileSync(svg)));
  await elsewhere.context.close();

  // An address made before the strings' settings opens a square board with their defaults.
  const fresh = await openPage(session, { locale: 'ru-RU' });
  const defaults = await values(fresh.page);
  await fresh.context.close();
  assert.deepEqual(defaults.slice(8, 12), ['', '', '', '0']);
  const older = await openPage(session, { locale: 'ru-RU', hash: '#M=612,5&K=1,0595&N=24&S=4&nut=41,3&sep=,' });
  assert.deepEqual(await values(older.page), ['612,5', '1,0595', '24', '4', '41,3', ...defaults.slice(5)]);
  await older.context.close();
});

// The site at an address of its own, whose server is then stopped: the
// network is cut in every engine alike.
test('after one visit the page loads and calculates with the network cut', async () => {
  const { server, url } = await serveSite(siteDir, 0);
  const { page, context } = await openPage(session, { locale: 'ru-RU', url });
  await page.waitForSelector('body[data-offline="ready"]');
  await new Promise((done) => {
    server.close(done);
    server.closeAllConnections();
  });
  await page.reload();
  await page.waitForSelector('body[data-ready]');
  const inputs = { M: '628', K: '1,05946', N: '12', S: '5' };
  await calculateIn(page, inputs);
  assert.deepEqual(await tableRows(page), runCli(inputs, ',').rows);
  // A link of its own opens offline too.
  await page.goto(`${url}?shared#M=700&K=1,05946&N=3&S=6&sep=,`);
  await page.waitForSelector('body[data-ready]');
  assert.deepEqual(await tableRows(page), runCli({ M: '700', K: '1,05946', N: '3', S: '6' }, ',').rows);
  await context.close();
});

// A site whose core cannot load: its file missing, or cut short as an
// interrupted copy leaves it.
const BrokenCores = [
  ['missing', (wasm) => rmSync(wasm)],
  ['cut short', (wasm) => truncateSync(wasm, 40000)],
];
for (const [locale, [broken, breakCore]] of [['ru-RU', BrokenCores[0]], ['en-US', BrokenCores[1]]]) {
  test(`a core ${broken}: one message in the page's language, labelled controls that do nothing`, async () => {
    const copy = mkdtempSync(join(tmpdir(), 'grifograf-broken-'));
    cpSync(siteDir, copy, { recursive: true });
    const assets = join(copy, 'assets');
    breakCore(join(assets, readdirSync(assets).find((name) => name.endsWith('.wasm'))));
    const { server, url } = await serveSite(copy, 0);
    const { page, context } = await openPage(session, { locale, url, ready: 'body[data-failed="core"]' });
    const text = await page.textContent('#message');
    assert.match(text, /grifograf_core\.wasm/);
    assert.match(text, locale === 'ru-RU' ? /^Калькулятор/ : /^The calculator/);
    assert.doesNotMatch(text, /Aborted|ASSERTIONS/);
    assert.notEqual((await page.textContent('label[for="Edit1"]')).trim(), '');
    assert.notEqual((await page.textContent('#Button1')).trim(), '');
    // Neither the button nor a submission sends the form anywhere.
    assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('main input, main select, main button')]
      .filter((control) => !control.disabled).map((control) => control.id)), []);
    await page.evaluate(() => document.getElementById('inputs').requestSubmit());
    await page.waitForSelector('body[data-failed="core"]');
    assert.equal(await page.evaluate(() => location.search), '');
    await context.close();
    server.close();
    server.closeAllConnections();
    rmSync(copy, { recursive: true, force: true });
  });
}

test('opened as a file, the page says it must be served, and how', async () => {
  const { page, context } = await openPage(session, { locale: 'en-US', url: `file://${siteDir}/index.html`,
    ready: '#served-only' });
  const text = await page.textContent('#served-only');
  assert.match(text, /^This page must be served/);
  assert.match(text, /http:\/\/127\.0\.0\.1:8080\//);
  assert.ok(await page.isVisible('#served-only'));
  await context.close();
});

test('a text typed and not calculated is kept by a reload, as by the language switch', async () => {
  const { page, context } = await openPage(session, { locale: 'ru-RU' });
  await page.fill('#Edit1', '612,5');
  await page.fill('#Edit2', 'abc');
  await page.reload();
  await page.waitForSelector('body[data-ready]');
  assert.deepEqual([await page.inputValue('#Edit1'), await page.inputValue('#Edit2')], ['612,5', 'abc']);
  // The first calculation runs on them, as the button would.
  assert.equal(await pageMessage(page), runCli({ M: '612,5', K: 'abc', N: '21', S: '6' }, ',').error);
  await context.close();
});

test('a shared link with a value out of range says which value was replaced', async () => {
  const cases = [
    { locale: 'en-US', hash: '#M=647.7&K=1.05946&N=99&S=9&perpendicular=7&sep=.', lists: ['21', '6', '7'],
      note: /^The link's "Frets" is 99, which is not offered: 21 is used\. The link's "Strings" is 9, which is not offered: 6 is used\.$/ },
    { locale: 'ru-RU', hash: '#M=647,7&K=1,05946&N=1&S=6&perpendicular=60&paper=b5&sep=,', lists: ['21', '6', '0'],
      note: /^В ссылке «Кол-во ладов» = 1: .* взято 21\. В ссылке «Перпендикулярный лад» = 60: .* взято 0 \(порожек\)\. В ссылке «Бумага для печати» = b5: .* взято A4/ },
    { locale: 'en-US', hash: '#M=647.7&K=1.05946&N=24&S=4&sep=.', lists: ['24', '4', '0'], note: /^$/ },
  ];
  for (const { locale, hash, lists, note } of cases) {
    const { page, context } = await openPage(session, { locale, hash });
    assert.match(await page.textContent('#address-note'), note, hash);
    assert.deepEqual([await page.inputValue('#ComboBox1'), await page.inputValue('#ComboBox2'),
      await page.inputValue('#perpendicularFretList')], lists, hash);
    const separator = Separators[locale];
    assert.deepEqual(await tableRows(page), runCli({ M: `647${separator}7`, K: `1${separator}05946`, N: lists[0],
      S: lists[1] }, separator).rows, hash);
    await context.close();
  }
});

test('the languages: the browser\'s first, a switch, Enter calculates', async () => {
  const { page, context } = await openPage(session, { locale: 'en-US' });
  assert.equal(await page.textContent('#Button1'), 'Calculate');
  assert.equal(await page.textContent('label[for="Edit1"]'), 'Scale length; M = ');
  await page.click('#language');
  assert.equal(await page.textContent('#Button1'), 'Сделать расчет');
  assert.equal(await page.textContent('label[for="Edit1"]'), 'Mензура; M = ');
  assert.match(await page.url(), /lang=ru/);
  await page.reload();
  await page.waitForSelector('body[data-ready]');
  assert.equal(await page.textContent('#Button1'), 'Сделать расчет');
  // Enter in a box calculates, as the button does.
  await page.fill('#Edit2', '1.06');
  await page.focus('#Edit2');
  await page.press('Enter');
  assert.deepEqual(await tableRows(page), runCli({ M: '647.7', K: '1.06', N: '21', S: '6' }, '.').rows);
  await context.close();
});

// The strings' and the fan's fields, each labelled.
const StringsFields = ['nutStringsEdit', 'saddleStringsEdit', 'trebleScaleEdit', 'perpendicularFretList'];
// A fanned board with slots, its spreads left to their defaults.
const FannedAddress = '#M=686&K=1,05946&N=24&S=6&slot=0,5&treble=648&perpendicular=8&sep=,';

for (const [locale, width, hash] of [['ru-RU', 1280, ''], ['en-US', 360, FannedAddress], ['ru-RU', 360, FannedAddress],
  ['en-US', 1280, FannedAddress]]) {
  test(`${width} px, ${locale}${hash ? ', fanned' : ''}: no accessibility violation, every control reachable, nothing off the screen`, async () => {
    const { page, context } = await openPage(session, { locale, width, hash });
    // MiniBrowser's window is never narrower than its toolbar: WebKit lays
    // the phone's page out at that width (page.viewport), the others at 360.
    if (engineName() !== 'webkit') assert.equal(await page.evaluate(() => window.innerWidth), width);
    if (hash) assert.notEqual(await previewBytes(page), null, 'no preview of the fanned board');
    const labels = await page.evaluate((ids) => ids.map((id) => {
      const field = document.getElementById(id);
      return [...field.labels].map((label) => label.textContent.trim()).filter((text) => text !== '').length;
    }), StringsFields);
    assert.deepEqual(labels, StringsFields.map(() => 1));
    await page.addScript(axePath);
    const result = await page.evaluate(async () => (await window.axe.run(document)).violations
      .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
    assert.deepEqual(result, []);
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth),
      'the page is wider than the screen');
    // Tab reaches every control, in the page's order, each with a visible outline.
    const controls = await page.evaluate(() => [...document.querySelectorAll('input, select, button, [tabindex="0"]')]
      .filter((e) => e.checkVisibility()).map((e) => e.id || e.className));
    const reached = [];
    for (let i = 0; i < controls.length; ++i) {
      await page.press('Tab');
      reached.push(await page.evaluate(() => {
        const e = document.activeElement;
        const style = getComputedStyle(e);
        return { id: e.id || e.className, outline: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2 };
      }));
    }
    assert.deepEqual(reached.map((r) => r.id), controls);
    for (const id of StringsFields) assert.ok(controls.includes(id), `${id} is not reached by Tab`);
    assert.ok(reached.every((r) => r.outline), JSON.stringify(reached.filter((r) => !r.outline)));
    await page.evaluate(() => document.activeElement.blur());
    await page.screenshot(join(outputDir, `page-${engineName()}-${width}-${locale}${hash ? '-fanned' : ''}.png`));
    await context.close();
  });
}
