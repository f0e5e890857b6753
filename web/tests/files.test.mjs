// The page's downloads in each engine, byte for byte against grifograf-cli's files.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  Separators, bmpDigest, calculateIn, canvasDigest, enterSettings, offeredFiles, openPage, previewBytes, runCli,
  startBrowser, withSeparator,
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
        // Fanned frets: 648 mm on the first string, 686 on the last, fret 8 square.
        { inputs: { M: '686', K: '1,05946', N: '24', S: '6' },
          settings: { '#paperList': 'a4', '#trebleScaleEdit': '648', '#perpendicularFretList': '8' },
          cli: ['--treble-scale', '648', '--perpendicular-fret', '8'] },
        // The same with four strings: only the calculation's string count changes.
        { inputs: { M: '686', K: '1,05946', N: '24', S: '4' }, settings: {},
          cli: ['--treble-scale', '648', '--perpendicular-fret', '8'] },
        // The treble side longer, the last fret square, both spreads given, slots, inches.
        { inputs: { M: '864', K: '1,06', N: '22', S: '5' },
          settings: { '#trebleScaleEdit': '914,4', '#perpendicularFretList': '22', '#nutStringsEdit': '36,5',
            '#saddleStringsEdit': '58', '#slotWidthEdit': '0,6', '#unitsList': 'in', '#paperList': 'letter' },
          cli: ['--treble-scale', '914,4', '--perpendicular-fret', '22', '--nut-strings', '36,5',
            '--saddle-strings', '58', '--slot-width', '0,6', '--units', 'in', '--paper', 'letter'] },
        // A square nut, the treble scale typed as the calculation reads it, the defaults again.
        { inputs: { M: '647,7', K: '1,05946', N: '21', S: '6' },
          settings: { '#trebleScaleEdit': ' 6,1E2', '#perpendicularFretList': '0', '#nutStringsEdit': '',
            '#saddleStringsEdit': '', '#slotWidthEdit': '0', '#unitsList': 'mm' },
          cli: ['--treble-scale', ' 6,1E2', '--paper', 'letter'] },
      ];
      let spreadsShown = 0;
      for (const [index, board] of boards.entries()) {
        const inputs = withSeparator(board.inputs, separator);
        await enterSettings(page, Object.fromEntries(Object.entries(board.settings)
          .map(([selector, value]) => [selector, value.replaceAll(',', separator)])));
        await calculateIn(page, inputs);
        const written = (kind) => join(folder, `board-${index}.${kind}`);
        const cli = runCli(inputs, separator, [...board.cli.map((a) => a.replaceAll(',', separator)),
          ...kinds.flatMap((kind) => [`--${kind}`, written(kind)])]);
        assert.equal(cli.status, 0, cli.error);
        // The preview is the SVG file itself, drawn anew for every calculation (a download draws it
        // again).
        if (kinds.includes('svg')) {
          assert.ok((await previewBytes(page))?.equals(readFileSync(written('svg'))), `board ${index}, preview`);
        }
        // A spread left empty shows the one the template draws, as a fanned
        // board's title block gives it (in mm).
        const title = kinds.includes('svg') &&
          readFileSync(written('svg'), 'utf8').match(/между крайними у порожка ([^ ]+) мм, у седла ([^ ]+) мм/);
        for (const [field, text] of title ? [['#nutStringsEdit', title[1]], ['#saddleStringsEdit', title[2]]] : []) {
          if (await page.inputValue(field) !== '') continue;
          assert.equal(await page.getAttribute(field, 'placeholder'), text.replace('.', separator), `board ${index}`);
          ++spreadsShown;
        }
        for (const kind of kinds) {
          const download = await page.downloadFrom(`#${kind}1`);
          assert.equal(download.name, `grifograf.${kind}`);
          assert.ok(download.bytes.equals(readFileSync(written(kind))), `board ${index}, ${kind}`);
        }
        // The canvas shows the picture file's pixels, one for one.
        if (kinds.includes('bmp')) {
          assert.deepEqual(await canvasDigest(page), bmpDigest(readFileSync(written('bmp'))), `board ${index}`);
        }
      }
      assert.ok(spreadsShown >= 4, `${spreadsShown} spreads compared`);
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
      // The strings' and the fan's settings, each refused as the batch command refuses it.
      const fanned = withSeparator({ M: '686', K: '1,05946', N: '24', S: '6' }, separator);
      await calculateIn(page, fanned);
      const other = separator === ',' ? '.' : ',';
      const refused = [
        { '#nutStringsEdit': '0' },
        { '#saddleStringsEdit': '-3' },
        { '#nutStringsEdit': '60' },
        { '#saddleStringsEdit': '1e5' },
        { '#trebleScaleEdit': 'abc' },
        { '#trebleScaleEdit': `648${other}5` },
        { '#trebleScaleEdit': '1e39' },
        { '#trebleScaleEdit': '100' },
        { '#trebleScaleEdit': '-648' },
        { '#trebleScaleEdit': '648', '#perpendicularFretList': '30' },
      ];
      const options = { '#nutStringsEdit': '--nut-strings', '#saddleStringsEdit': '--saddle-strings',
        '#trebleScaleEdit': '--treble-scale', '#perpendicularFretList': '--perpendicular-fret' };
      const cleared = { '#nutStringsEdit': '', '#saddleStringsEdit': '', '#trebleScaleEdit': '', '#perpendicularFretList': '0' };
      for (const settings of refused) {
        const cli = runCli(fanned, separator, [...Object.entries(settings).flatMap(([field, value]) => [options[field], value]),
          '--svg', '/dev/null']);
        assert.equal(cli.status, 1, `${JSON.stringify(settings)}: ${cli.error}`);
        await enterSettings(page, settings);
        assert.equal(await page.textContent('#template-message'), cli.error, JSON.stringify(settings));
        assert.equal(await previewBytes(page), null, JSON.stringify(settings));
        await page.click('#dxf1');
        assert.equal(await page.textContent('#template-message'), cli.error, JSON.stringify(settings));
        await enterSettings(page, cleared);
        assert.equal(await page.textContent('#template-message'), '', JSON.stringify(settings));
      }
      // A spread that is no number is the field's own failure; an empty one is the default.
      await page.fill('#saddleStringsEdit', '5x');
      assert.equal(await page.textContent('#template-message'), '\'5x\' is not a valid floating point value.');
      assert.equal(await page.getAttribute('#saddleStringsEdit', 'aria-invalid'), '');
      await page.fill('#saddleStringsEdit', '');
      assert.equal(await page.getAttribute('#saddleStringsEdit', 'aria-invalid'), null);
      assert.equal(await page.textContent('#template-message'), '');
      // After a failed calculation there is nothing to save.
      await calculateIn(page, withSeparator({ ...Defaults, K: '0' }, separator));
      await page.click('#csv1');
      assert.equal(await page.textContent('#template-message'), 'There is no complete calculation to save.');
      await context.close();
    });
  });
}

