// Printing the template from the page: Chromium's PDF of the print (the CSS
// page size, no scaling) measured as the desktop's PDF is, by the native
// checker (tests/templates/print_check.cpp): the layout's page count and
// sheet, the 100 mm and 4 in bars on every page, every fret within 0.2 mm
// (centre lines: the checker measures a fret's line, not a slot's edges).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { calculateIn, openPage, printCheck, startBrowser } from './support/browser.mjs';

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

test('the printed pages are the desktop\'s, at full size', async () => {
  const { page, context } = await openPage(session, { locale: 'ru-RU' });
  assert.ok(await page.locator('#print1').isVisible(), 'the page offers no printing');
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
    writeFileSync(pdf, await page.pdf({ preferCSSPageSize: true, printBackground: true }));
    const point = (text) => text.replace(',', '.');
    const board = [point(inputs.M), point(inputs.K), inputs.N, settings.paper, settings.units,
      point(settings.nut), point(settings.end), point(settings.margin), point(settings.slot),
      inputs.S, ...(settings.treble ? [point(settings.treble), settings.perpendicular] : [])].join(';');
    const check = spawnSync(printCheck, [], {
      encoding: 'utf8',
      env: { ...process.env, GRIFOGRAF_PRINTED_PDF: pdf, GRIFOGRAF_PRINTED_BOARD: board, QT_QPA_PLATFORM: 'offscreen' },
    });
    assert.equal(check.status, 0, `${board}\n${check.stdout.split('\n').filter((l) => /Failure|Expected|Which|actual/.test(l)).slice(0, 20).join('\n')}`);
  }
  await context.close();
});
