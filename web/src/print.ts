// The template's pages, one sheet each at full size: the page's @page rule
// takes the paper's size, so the browser prints at 100 % with no margin of
// its own. Each page is an image of its own SVG document, so that the ids
// inside one page (its clip path) never meet another's.
import { element, showMessage, type PageState } from './page';
import { templateMessage, templateSettings } from './settings';

export async function printTemplate(state: PageState): Promise<void> {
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
  for (const url of state.printUrls) URL.revokeObjectURL(url);
  state.printUrls = outcome.pages.map((page) => URL.createObjectURL(new Blob([page.svg], { type: 'image/svg+xml' })));
  const sheets = element<HTMLElement>('print-sheets');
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
    sheet.style.setProperty('page', `sheet-${index}`);
    sheet.append(image);
    return { sheet, image };
  });
  sheets.replaceChildren(...images.map(({ sheet }) => sheet));
  const rules = outcome.pages.map((page, index) =>
    `@page sheet-${index} { size: ${page.width}mm ${page.height}mm; margin: 0; }`);
  element<HTMLStyleElement>('print-style').textContent = rules.join('\n');
  await Promise.all(images.map(({ image }) => image.decode().catch(() => undefined)));
  document.body.dataset.printing = String(outcome.pages.length);
  window.print();
}
