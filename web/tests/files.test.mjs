// The page's downloads in Debian's Chromium, byte for byte against grifograf-cli's files.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  Separators, bmpDigest, calculateIn, canvasDigest, offeredFiles, openPage, runCli, startBrowser, withSeparator,
} from './support/browser.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

const Defaults = { M: '647,7', K: '1,05946', N: '21', S: '6' };

for (const locale of ['ru-RU', 'en-US']) {
  const separator = Separators[locale];
  describe(`under ${locale}`, () => {
    test('every download equals the batch command\'s file, byte for byte', async () => {
      const { page, context } = await openPage(session, { locale });
      const kinds = await offeredFiles(page);
      for (const kind of ['html', 'bmp', 'csv', 'svg', 'dxf']) assert.ok(kinds.includes(kind), kinds.join());
      const folder = mkdtempSync(join(tmpdir(), 'grifograf-web-'));
      const boards = [
        { inputs: Defaults, settings: {}, cli: [] },
        { inputs: { M: '650', K: '1,05946', N: '24', S: '6' },
          settings: { '#nutWidthEdit': '42,5', '#endWidthEdit': '57', '#endMarginEdit': '8', '#slotWidthEdit': '0,6', '#unitsList': 'in' },
          cli: ['--nut-width', '42,5', '--end-width', '57', '--end-margin', '8', '--slot-width', '0,6', '--units', 'in'] },
        { inputs: { M: '1000,25', K: '1,06', N: '50', S: '4' },
          settings: { '#nutWidthEdit': '43', '#endWidthEdit': '56', '#endMarginEdit': '6', '#slotWidthEdit': '0', '#unitsList': 'mm', '#paperList': 'fit' },
          cli: ['--paper', 'fit'] },
      ];
      for (const [index, board] of boards.entries()) {
        const inputs = withSeparator(board.inputs, separator);
        for (const [selector, value] of Object.entries(board.settings)) {
          const text = value.replaceAll(',', separator);
          if (selector.endsWith('List')) await page.selectOption(selector, text);
          else await page.fill(selector, text);
        }
        await calculateIn(page, inputs);
        const written = (kind) => join(folder, `board-${index}.${kind}`);
        const cli = runCli(inputs, separator, [...board.cli.map((a) => a.replaceAll(',', separator)),
          ...kinds.flatMap((kind) => [`--${kind}`, written(kind)])]);
        assert.equal(cli.status, 0, cli.error);
        for (const kind of kinds) {
          const [download] = await Promise.all([page.waitForEvent('download'), page.click(`#${kind}1`)]);
          assert.equal(download.suggestedFilename(), `grifograf.${kind}`);
          const saved = join(folder, `page-${index}.${kind}`);
          await download.saveAs(saved);
          assert.ok(readFileSync(saved).equals(readFileSync(written(kind))), `board ${index}, ${kind}`);
        }
        // The canvas shows the picture file's pixels, one for one.
        if (kinds.includes('bmp')) {
          assert.deepEqual(await canvasDigest(page), bmpDigest(readFileSync(written('bmp'))), `board ${index}`);
        }
      }
      await context.close();
    });

    test('a template that cannot be made is refused with the batch command\'s reason', async () => {
      const { page, context } = await openPage(session, { locale });
      await page.fill('#slotWidthEdit', '20');
      const cli = runCli(withSeparator(Defaults, separator), separator, ['--slot-width', '20', '--csv', '/dev/null']);
      assert.equal(cli.status, 1);
      assert.equal(await page.textContent('#template-message'), cli.error);
      await page.click('#csv1');
      assert.equal(await page.textContent('#template-message'), cli.error);
      await page.fill('#slotWidthEdit', 'x');
      assert.equal(await page.textContent('#template-message'), '\'x\' is not a valid floating point value.');
      await page.fill('#slotWidthEdit', '0');
      assert.equal(await page.textContent('#template-message'), '');
      // After a failed calculation there is nothing to save.
      await calculateIn(page, withSeparator({ ...Defaults, K: '0' }, separator));
      await page.click('#csv1');
      assert.equal(await page.textContent('#template-message'), 'There is no complete calculation to save.');
      await context.close();
    });
  });
}

