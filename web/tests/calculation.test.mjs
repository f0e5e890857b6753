// The page's calculation in each engine, against grifograf-cli's table,
// messages and picture.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  FailingCases, Separators, bmpDigest, calculateIn, calculationCases, canvasDigest, commandMessage, decodeBmp,
  engineName, offeredFiles, openPage, pageMessage, runCli, startBrowser, tableRows, withSeparator,
} from './support/browser.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

const Defaults = { M: '647,7', K: '1,05946', N: '21', S: '6' };
const folder = mkdtempSync(join(tmpdir(), 'grifograf-calculation-'));

for (const locale of ['ru-RU', 'en-US']) {
  const separator = Separators[locale];
  describe(`under ${locale}`, () => {
    test('the first table is the defaults\' table, written with the locale\'s separator', async () => {
      const { page, context, errors } = await openPage(session, { locale });
      const inputs = withSeparator(Defaults, separator);
      assert.equal(await page.inputValue('#Edit1'), inputs.M);
      assert.equal(await page.inputValue('#Edit2'), inputs.K);
      assert.deepEqual(await tableRows(page), runCli(inputs, separator).rows);
      assert.equal(await pageMessage(page), '');
      assert.deepEqual(errors, []);
      await context.close();
    });

    test('every table, message and picture equals grifograf-cli\'s for the same inputs', async () => {
      const { page, context, errors } = await openPage(session, { locale });
      const drawn = (await offeredFiles(page)).includes('bmp');
      assert.ok(drawn, 'the page draws no picture');
      // The seeded inputs try the core, the same in every engine; Chromium
      // runs them all, the other engines the edge inputs and a few more.
      const cases = calculationCases(engineName() === 'chromium' ? 14 : 4);
      const least = engineName() === 'chromium' ? 20 : 10;
      assert.ok(cases.length >= least);
      let pictures = 0;
      for (const [index, written] of cases.entries()) {
        const inputs = withSeparator(written, separator);
        const cli = runCli(inputs, separator);
        assert.equal(cli.status, 0, `${JSON.stringify(inputs)}: ${cli.error}`);
        const bmp = join(folder, `${locale}-${index}.bmp`);
        const message = commandMessage(inputs, separator, drawn, bmp);
        await calculateIn(page, inputs);
        assert.deepEqual(await tableRows(page), cli.rows, JSON.stringify(inputs));
        assert.equal(await pageMessage(page), message, JSON.stringify(inputs));
        if (drawn && message === '' && readFileSync(bmp, { flag: 'a+' }).length > 0) {
          assert.deepEqual(await canvasDigest(page), bmpDigest(readFileSync(bmp)), JSON.stringify(inputs));
          ++pictures;
        }
      }
      assert.ok(pictures >= least, `${pictures} pictures compared`);
      assert.deepEqual(errors, []);
      await context.close();
    });

    // Beyond what an engine's canvas holds, the page says the picture is
    // too tall and that the BMP holds it; where the canvas holds it, it
    // shows the BMP's last row.
    test('a picture too tall for the engine\'s canvas is said to be, never left blank', async () => {
      const { page, context } = await openPage(session, { locale });
      for (const M of ['70000']) {
        const inputs = withSeparator({ ...Defaults, M }, separator);
        await calculateIn(page, inputs);
        assert.equal(await pageMessage(page), '', M);
        const shown = await page.evaluate(() => {
          const canvas = document.getElementById('Image1');
          if (canvas.hidden) return null;
          const row = canvas.getContext('2d').getImageData(0, canvas.height - 1, canvas.width, 1).data;
          return { height: canvas.height, row: Array.from(row) };
        });
        const note = await page.textContent('#picture-note');
        if (shown === null) {
          assert.match(note, locale === 'ru-RU' ? /^Рисунок высотой \d+ пикселей .* bmp/ : /^The picture, \d+ pixels tall, .* BMP/, M);
        } else {
          assert.equal(note, '', M);
          const bmp = join(folder, `${locale}-tall-${M}.bmp`);
          runCli(inputs, separator, ['--bmp', bmp]);
          const { width, height, rgba } = decodeBmp(readFileSync(bmp));
          assert.equal(shown.height, height, M);
          assert.deepEqual(shown.row, Array.from(rgba.subarray((height - 1) * width * 4)), M);
        }
        if (engineName() === 'chromium') assert.equal(shown, null, `${M}: Chromium's canvas holds no such picture`);
      }
      await calculateIn(page, withSeparator(Defaults, separator));
      assert.equal(await page.textContent('#picture-note'), '');
      assert.equal(await page.evaluate(() => document.getElementById('Image1').hidden), false);
      await context.close();
    });

    test('each failure shows the desktop\'s message in the page, and the next calculation works', async () => {
      const { page, context, errors } = await openPage(session, { locale });
      const other = separator === ',' ? '.' : ',';
      const failing = [...FailingCases.map((c) => withSeparator(c, separator)),
        { ...withSeparator(Defaults, other), K: withSeparator(Defaults, separator).K }];
      const good = withSeparator(Defaults, separator);
      const goodRows = runCli(good, separator).rows;
      for (const inputs of failing) {
        const cli = runCli(inputs, separator);
        assert.equal(cli.status, 1, JSON.stringify(inputs));
        await calculateIn(page, inputs);
        assert.equal(await pageMessage(page), cli.error, JSON.stringify(inputs));
        assert.equal(await page.getAttribute('#Edit1', 'aria-invalid'), '');
        await calculateIn(page, good);
        assert.equal(await pageMessage(page), '');
        assert.equal(await page.getAttribute('#Edit1', 'aria-invalid'), null);
        assert.deepEqual(await tableRows(page), goodRows);
      }
      await calculateIn(page, withSeparator({ ...Defaults, M: 'abc' }, separator));
      assert.equal(await pageMessage(page), '\'abc\' is not a valid floating point value.');
      assert.deepEqual(errors, []);
      await context.close();
    });
  });
}
