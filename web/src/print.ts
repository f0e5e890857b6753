// The template's pages, one sheet each at full size: the page's @page rule
// takes the paper's size, so the browser prints at 100 % with no margin of
// its own. Each page is an image of its own SVG document, so that the ids
// inside one page (its clip path) never meet another's. The print dialog
// opens once every sheet has loaded, for the last press of the button only.
import { showMessage, type PageState } from './page';
import { templateMessage, templateSettings } from './settings';
import { clearPrintSheets, printSheets, printStyle } from './sheets';
import { AllTexts } from './texts';

export async function printTemplate(state: PageState): Promise<void> {
  clearPrintSheets(state);
  const round = state.printRound;
  const { settings, problem } = templateSettings(state);
  if (!settings) {
    showMessage(templateMessage, problem);
    return;
  }
  const outcome = state.board.pages(settings);
  if (outcome.message) {
    showMessage(templateMessage, outcome.message);
    return;
  }
  showMessage(templateMessage, '');
  state.printUrls = outcome.pages.map((page) => URL.createObjectURL(new Blob([page.svg], { type: 'image/svg+xml' })));
  const images = outcome.pages.map((page, index) => {
    const image = new Image();
    image.alt = '';
    image.src = state.printUrls[index];
    image.style.width = `${page.width}mm`;
    image.style.height = `${page.height}mm`;
    const sheet = document.createElement('div');
    sheet.className = 'sheet';
    sheet.style.width = `${page.width}mm`;
    sheet.style.height = `${page.height}mm`;
    sheet.append(image);
    return { sheet, image };
  });
  printSheets.replaceChildren(...images.map(({ sheet }) => sheet));
  // Every page of one template has the same sheet: one unnamed rule, which
  // every engine reads (Firefox takes a size from no other, and starts a
  // named page on a sheet of its own, a blank one before the first).
  const first = outcome.pages[0];
  printStyle.textContent = `@page { size: ${first.width}mm ${first.height}mm; margin: 0; }`;
  const loaded = await Promise.all(images.map(({ image }) => image.decode().then(() => true, () => false)));
  // A later press, or a change of the board, has taken these sheets away.
  if (round !== state.printRound) return;
  if (!loaded.every(Boolean)) {
    clearPrintSheets(state);
    showMessage(templateMessage, AllTexts[state.language].printFailed);
    return;
  }
  document.body.dataset.printing = String(outcome.pages.length);
  window.print();
}
