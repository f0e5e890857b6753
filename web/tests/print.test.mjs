// Printing the template from the page: the engine's PDF of the print (the
// CSS page size, no scaling: Chromium's DevTools printing, Firefox's BiDi
// print; WebKitWebDriver has no print command) measured as the desktop's PDF is, by the native
// checker (tests/templates/print_check.cpp): the layout's page count and
// sheet, the 100 mm and 4 in bars on every page, every fret within 0.2 mm
// (centre lines: the checker measures a fret's line, not a slot's edges).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { calculateIn, engineName, openPage, printCheck, startBrowser } from './support/browser.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

const Boards = [
  { inputs: { M: '647,7', K: '1,05946', N: '21', S: '6' },
    settings: { nut: '43', end: '56', margin: '6', slot: '0', paper: 'a4', units: 'mm' } },
  { inputs: { M: '628', K: '1,05946', N: '24', S: '6' },
    settings: { nut: '42', end: '57', margin: '8', slot: '0', paper: 'letter', units: 'in' } },
  { inputs: { M: '864', K: '1,05946', N: '50', S: '4' },
    settings: { nut: '45', end: '60', margin: '6', slot: '0', paper: 'fit', units: 'mm' } },
  // Fanned frets: 648 mm on the first string, 686 on the last, fret 8 square.
  { inputs: { M: '686', K: '1,05946', N: '24', S: '6' },
    settings: { nut: '43', end: '56', margin: '6', slot: '0', paper: 'a4', units: 'mm', treble: '648', perpendicular: '8' } },
];

const noPrinting = engineName() === 'webkit' && 'WebKitWebDriver has no print command';

test('the printed pages are the desktop\'s, at full size', { skip: noPrinting }, async () => {
  const { page, context } = await openPage(session, { locale: 'ru-RU' });
  assert.ok(await page.isVisible('#print1'), 'the page offers no printing');
  const folder = mkdtempSync(join(tmpdir(), 'grifograf-print-'));
  await page.evaluate(() => { window.print = () => undefined; });
  for (const [index, { inputs, settings }] of Boards.entries()) {
    await page.fill('#nutWidthEdit', settings.nut);
    await page.fill('#endWidthEdit', settings.end);
    await page.fill('#endMarginEdit', settings.margin);
    await page.fill('#slotWidthEdit', settings.slot);
    await page.selectOption('#paperList', settings.paper);
    await page.selectOption('#unitsList', settings.units);
    await page.fill('#trebleScaleEdit', settings.treble ?? '');
    await page.selectOption('#perpendicularFretList', settings.perpendicular ?? '0');
    await calculateIn(page, inputs);
    await page.evaluate(() => { delete document.body.dataset.printing; });
    await page.click('#print1');
    await page.waitForSelector('body[data-printing]');
    assert.equal(await page.textContent('#template-message'), '');
    const pdf = join(folder, `print-${index}.pdf`);
    writeFileSync(pdf, await page.pdf());
    const point = (text) => text.replace(',', '.');
    const board = [point(inputs.M), point(inputs.K), inputs.N, settings.paper, settings.units,
      point(settings.nut), point(settings.end), point(settings.margin), point(settings.slot),
      inputs.S, ...(settings.treble ? [point(settings.treble), settings.perpendicular] : [])].join(';');
    const check = spawnSync(printCheck, [], {
      encoding: 'utf8',
      // Firefox rounds a page's size up to whole points, Chromium to CSS pixels.
      env: { ...process.env, GRIFOGRAF_PRINTED_PDF: pdf, GRIFOGRAF_PRINTED_BOARD: board, QT_QPA_PLATFORM: 'offscreen',
        GRIFOGRAF_PRINTED_PAGE_STEP: engineName() === 'firefox' ? '1' : String(72 / 96) },
    });
    assert.equal(check.status, 0, `${board}\n${check.stdout.split('\n').filter((l) => /Failure|Expected|Which|actual/.test(l)).slice(0, 20).join('\n')}`);
  }
  await context.close();
});

// The browser's own print (Ctrl+P) prints what the page holds for print:
// the sheets of the board in the page, or a note to use the print button.
function printedPdf(bytes, name) {
  const path = join(mkdtempSync(join(tmpdir(), 'grifograf-own-print-')), `${name}.pdf`);
  writeFileSync(path, bytes);
  const info = spawnSync('pdfinfo', [path], { encoding: 'utf8' });
  const text = spawnSync('pdftotext', ['-layout', path, '-'], { encoding: 'utf8' });
  return { pages: Number(info.stdout.match(/^Pages:\s+(\d+)/m)?.[1]), text: text.stdout.replace(/\s+/g, ' ').trim() };
}

test('the browser\'s own print shows the current board\'s sheets or says to use the print button', { skip: noPrinting },
  async () => {
    const { page, context } = await openPage(session, { locale: 'ru-RU' });
    await page.evaluate(() => { window.print = () => undefined; });
    const hint = await page.textContent('#print-hint');
    assert.match(hint, /«Печать шаблона…»/);
    const before = printedPdf(await page.pdf(), 'before');
    assert.deepEqual(before, { pages: 1, text: hint });
    await page.click('#print1');
    await page.waitForSelector('body[data-printing]');
    const sheets = Number(await page.getAttribute('body', 'data-printing'));
    assert.equal(printedPdf(await page.pdf(), 'sheets').pages, sheets);
    // Another board, or other settings: the old board's sheets are gone.
    for (const change of [
      () => calculateIn(page, { M: '600', K: '1,05946', N: '21', S: '6' }),
      async () => {
        await page.click('#print1');
        await page.waitForSelector('body[data-printing]');
        await page.fill('#nutWidthEdit', '44');
      },
    ]) {
      await change();
      assert.equal(await page.getAttribute('body', 'data-printing'), null);
      assert.deepEqual(printedPdf(await page.pdf(), 'after'), { pages: 1, text: hint });
    }
    await context.close();
  });

test('however often the print button is pressed, the print dialog opens once, with every sheet loaded', async () => {
  const { page, context } = await openPage(session, { locale: 'en-US' });
  await page.evaluate(() => {
    window.printed = [];
    window.print = () => window.printed.push([...document.querySelectorAll('#print-sheets img')]
      .map((image) => image.complete && image.naturalWidth > 0));
    const button = document.getElementById('print1');
    button.click();
    button.click();
    button.click();
  });
  await page.waitForSelector('body[data-printing]');
  const sheets = Number(await page.getAttribute('body', 'data-printing'));
  assert.ok(sheets >= 2, `${sheets} sheets`);
  // Time for a stray dialog of an earlier press to open.
  await new Promise((done) => setTimeout(done, 500));
  assert.deepEqual(await page.evaluate(() => window.printed), [Array(sheets).fill(true)]);
  await context.close();
});
