// The calculation's inputs and its table, as the window has them.
//
//   four inputs ──board.calculate──► the table's rows, the message; the key
//   of the calculation the template is drawn from
import type { CalculationOutcome } from '@core/grifograf_core.mjs';
import { element, fillList, range, showMessage, type PageState } from './page';

export const scaleLengthEdit = element<HTMLInputElement>('Edit1');
export const intervalCoefEdit = element<HTMLInputElement>('Edit2');
export const fretCountList = element<HTMLSelectElement>('ComboBox1');
export const stringCountList = element<HTMLSelectElement>('ComboBox2');
export const inputsForm = element<HTMLFormElement>('inputs');
const message = element<HTMLParagraphElement>('message');
const tableBody = element<HTMLTableElement>('StringGrid1').tBodies[0];

export function fillInputLists(state: PageState): void {
  fillList(fretCountList, range(state.defaults.minFrets, state.defaults.maxFrets));
  fillList(stringCountList, range(state.defaults.minStrings, state.defaults.maxStrings));
}

export function inputTexts(): [string, string, string, string] {
  return [scaleLengthEdit.value, intervalCoefEdit.value, fretCountList.value, stringCountList.value];
}

function showTable(outcome: CalculationOutcome): void {
  const rows = tableBody.rows;
  while (rows.length > outcome.rows.length) tableBody.deleteRow(-1);
  outcome.rows.forEach(([fret, distance], index) => {
    const row = index < rows.length ? rows[index] : tableBody.insertRow();
    if (row.cells.length === 0) {
      row.insertCell();
      row.insertCell();
    }
    if (row.cells[0].textContent !== fret) row.cells[0].textContent = fret;
    if (row.cells[1].textContent !== distance) row.cells[1].textContent = distance;
  });
}

// The calculation command, as the window runs it: the table and its message.
export function runCalculation(state: PageState): CalculationOutcome {
  const outcome = state.board.calculate(...inputTexts(), state.separator);
  // The string count too: the template draws the strings.
  state.calculationKey = outcome.completed ? [...inputTexts(), state.separator].join('\u0000') : '';
  showTable(outcome);
  showMessage(message, outcome.message);
  const failed = outcome.message !== '';
  scaleLengthEdit.toggleAttribute('aria-invalid', failed);
  intervalCoefEdit.toggleAttribute('aria-invalid', failed);
  return outcome;
}

export function showStartFailure(text: string): void {
  showMessage(message, text);
}
