// The page itself in Debian's Chromium: its address, offline use, languages, accessibility.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import {
  FailingCases, Separators, calculateIn, calculationCases, openPage, outputDir, pageMessage, previewBytes, runCli,
  startBrowser, tableRows, withSeparator,
} from './support/browser.mjs';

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
  const address = page.url();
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

  // A field present but empty is an empty box, not the default; a language
  // tag in capitals is that language.
  const blank = await openPage(session, { locale: 'en-US', hash: '#M=&K=1,05946&lang=RU&sep=,' });
  assert.deepEqual((await values(blank.page)).slice(0, 4), ['', '1.05946', '21', '6']);
  assert.equal(await blank.page.textContent('#Button1'), 'Сделать расчет');
  await blank.context.close();
});

test('after one visit the page loads and calculates with the network cut', async () => {
  const { page, context } = await openPage(session, { locale: 'ru-RU' });
  await page.waitForSelector('body[data-offline="ready"]');
  await context.setOffline(true);
  await page.reload();
  await page.waitForSelector('body[data-ready]');
  const inputs = { M: '628', K: '1,05946', N: '12', S: '5' };
  await calculateIn(page, inputs);
  assert.deepEqual(await tableRows(page), runCli(inputs, ',').rows);
  // A link of its own opens offline too.
  const other = await context.newPage();
  await other.goto(`${session.url}#M=700&K=1,05946&N=3&S=6&sep=,`);
  await other.waitForSelector('body[data-ready]');
  assert.deepEqual(await tableRows(other), runCli({ M: '700', K: '1,05946', N: '3', S: '6' }, ',').rows);
  await context.close();
});

test('the languages: the browser\'s first, a switch, Enter calculates', async () => {
  const { page, context } = await openPage(session, { locale: 'en-US' });
  assert.equal(await page.textContent('#Button1'), 'Calculate');
  assert.equal(await page.textContent('label[for="Edit1"]'), 'Scale length; M = ');
  await page.click('#language');
  assert.equal(await page.textContent('#Button1'), 'Сделать расчет');
  assert.equal(await page.textContent('label[for="Edit1"]'), 'Mензура; M = ');
  assert.match(page.url(), /lang=ru/);
  await page.reload();
  await page.waitForSelector('body[data-ready]');
  assert.equal(await page.textContent('#Button1'), 'Сделать расчет');
  // Enter in a box calculates, as the button does.
  await page.fill('#Edit2', '1.06');
  await page.focus('#Edit2');
  await page.keyboard.press('Enter');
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
    if (hash) assert.notEqual(await previewBytes(page), null, 'no preview of the fanned board');
    const labels = await page.evaluate((ids) => ids.map((id) => {
      const field = document.getElementById(id);
      return [...field.labels].map((label) => label.textContent.trim()).filter((text) => text !== '').length;
    }), StringsFields);
    assert.deepEqual(labels, StringsFields.map(() => 1));
    await page.addScriptTag({ path: axePath });
    const result = await page.evaluate(async () => (await window.axe.run(document)).violations
      .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
    assert.deepEqual(result, []);
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth),
      'the page is wider than the screen');
    // Tab reaches every control, in the page's order, each with a visible outline.
    const controls = await page.$$eval('input, select, button, [tabindex="0"]', (list) => list
      .filter((e) => e.checkVisibility()).map((e) => e.id || e.className));
    const reached = [];
    for (let i = 0; i < controls.length; ++i) {
      await page.keyboard.press('Tab');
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
    await page.screenshot({ path: join(outputDir, `page-${width}-${locale}${hash ? '-fanned' : ''}.png`), fullPage: true });
    await context.close();
  });
}
