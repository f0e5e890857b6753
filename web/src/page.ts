// What every view of the page shares: the one state object and the page's
// elements.
import type { Board, Defaults, GrifografCore } from '@core/grifograf_core.mjs';
import type { Language } from './texts';

export interface PageState {
  core: GrifografCore;
  board: Board;
  defaults: Defaults;
  /** The locale's decimal separator, read once at the start. */
  separator: string;
  language: Language;
  /**
   * What the template is drawn from: the last completed calculation's inputs
   * ("" after a failure) and the settings; the same key, the same drawing.
   */
  calculationKey: string;
  shownTemplateKey?: string;
  /** Each template setting's field or list, by the setting's field. */
  settingControls: Map<string, HTMLInputElement | HTMLSelectElement>;
  /** The object addresses of the preview and the printed sheets, revoked when replaced. */
  previewUrl: string;
  printUrls: string[];
  /**
   * Counts the print button's presses and the board's changes: a press
   * whose sheets finish loading after another round began prints nothing.
   */
  printRound: number;
}

export function element<T extends HTMLElement>(id: string): T {
  const found = document.getElementById(id);
  if (!found) throw new Error(`the page has no #${id}`);
  return found as T;
}

export function showMessage(target: HTMLElement, text: string): void {
  if (target.textContent !== text) target.textContent = text;
}

export function fillList(list: HTMLSelectElement, values: string[], label: (value: string) => string = (v) => v): void {
  const selected = list.value;
  list.replaceChildren(...values.map((value) => new Option(label(value), value)));
  if (values.includes(selected)) list.value = selected;
}

export function range(first: number, last: number): string[] {
  return Array.from({ length: last - first + 1 }, (_, i) => String(first + i));
}

// Picks `value` where the list has it, else `fallback`. A value the list
// does not offer (a link edited by hand, or made where the list was longer)
// gives way to the default, and `replaced` gets a note that says which.
export function pick(list: HTMLSelectElement, value: string | undefined, fallback: string,
  replaced?: { note: (label: string, given: string, used: string) => string; notes: string[] }): void {
  const offered = value !== undefined && [...list.options].some((o) => o.value === value);
  list.value = offered ? value : fallback;
  if (value !== undefined && !offered && replaced) {
    const label = (list.labels?.[0]?.textContent ?? list.id).replace(/[:\s]+$/, '');
    replaced.notes.push(replaced.note(label, value, list.selectedOptions[0]?.textContent ?? fallback));
  }
}

export type Replaced = NonNullable<Parameters<typeof pick>[3]>;
