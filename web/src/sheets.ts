// The printed sheets stand for one board only: any change of the board
// takes them away, and the browser's own print then prints a note to use
// the print button (never an old board, never a blank sheet).
import { element, type PageState } from './page';

export const printSheets = element<HTMLElement>('print-sheets');
export const printStyle = element<HTMLStyleElement>('print-style');

export function clearPrintSheets(state: PageState): void {
  ++state.printRound;
  if (state.printUrls.length === 0 && printSheets.childElementCount === 0) return;
  printSheets.replaceChildren();
  printStyle.textContent = '';
  for (const url of state.printUrls) URL.revokeObjectURL(url);
  state.printUrls = [];
  delete document.body.dataset.printing;
}
