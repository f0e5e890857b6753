// The page: the window's calculation, its table and the template's files,
// over the program's own core (WebAssembly).
//
//   inputs ──calculate (button, Enter, either list)──► core Board ──► table, message
//   template settings (live: widths, strings' spreads, treble scale text,
//     perpendicular fret) ──► core ──► problem message, preview, spreads in
//     use; downloads (bytes)
//   every change ──► the address (#…), which restores the work on opening
import createGrifografCore from '@core/grifograf_core.mjs';
import type {
  Board, CalculationOutcome, Defaults, GrifografCore, TemplatePreview, TemplateSetting, TemplateSettingsValues,
} from '@core/grifograf_core.mjs';
import wasmUrl from '@core/grifograf_core.wasm?url';
import { readWork, workAddress, type Work } from './address';
import { decimalSeparator } from './locale';
import { AllTexts, chooseLanguage, Languages, type Language } from './texts';
import './style.css';

function element<T extends HTMLElement>(id: string): T {
  const found = document.getElementById(id);
  if (!found) throw new Error(`the page has no #${id}`);
  return found as T;
}

const scaleLengthEdit = element<HTMLInputElement>('Edit1');
const intervalCoefEdit = element<HTMLInputElement>('Edit2');
const fretCountList = element<HTMLSelectElement>('ComboBox1');
const stringCountList = element<HTMLSelectElement>('ComboBox2');
const inputsForm = element<HTMLFormElement>('inputs');
const message = element<HTMLParagraphElement>('message');
const tableBody = element<HTMLTableElement>('StringGrid1').tBodies[0];
const languageButton = element<HTMLButtonElement>('language');
const templateForm = element<HTMLFormElement>('template');
const templateMessage = element<HTMLParagraphElement>('template-message');
const picturePanel = element<HTMLElement>('picture-panel');
const pictureCanvas = element<HTMLCanvasElement>('Image1');
const previewPanel = element<HTMLElement>('preview-panel');
const previewImage = element<HTMLImageElement>('preview');
const separator = decimalSeparator();
let language: Language = chooseLanguage(navigator.languages ?? [navigator.language]);
let core: GrifografCore;
let board: Board;
let defaults: Defaults;
// Each template setting's field or list, by the setting's field.
const settingControls = new Map<string, HTMLInputElement | HTMLSelectElement>();

function isList(setting: TemplateSetting): boolean {
  return setting.kind === 'fret' || setting.kind === 'paper' || setting.kind === 'units';
}

// A label and a field or list for each setting the core declares, in its
// order; the note on empty fields goes before the first that may be empty.
function makeSettingControls(): void {
  const note = element<HTMLParagraphElement>('strings-note');
  const before = defaults.settings.findIndex((setting) => setting.mayBeEmpty);
  defaults.settings.forEach((setting, index) => {
    const control = isList(setting) ? document.createElement('select') : document.createElement('input');
    control.id = `${setting.field}${isList(setting) ? 'List' : 'Edit'}`;
    control.name = setting.addressKey;
    if (control instanceof HTMLInputElement) {
      control.type = 'text';
      control.inputMode = setting.kind === 'stringStart' ? 'text' : 'decimal';
      control.autocomplete = 'off';
      control.spellcheck = false;
      if (setting.mayBeEmpty) control.setAttribute('aria-describedby', note.id);
    }
    const label = document.createElement('label');
    label.htmlFor = control.id;
    label.dataset.text = setting.label;
    if (before < 0 || index < before) note.before(label, control);
    else templateForm.append(label, control);
    settingControls.set(setting.field, control);
  });
}

function settingControl(field: string): HTMLInputElement | HTMLSelectElement {
  const control = settingControls.get(field);
  if (!control) throw new Error(`the page has no field for ${field}`);
  return control;
}

function fillList(list: HTMLSelectElement, values: string[], label: (value: string) => string = (v) => v): void {
  const selected = list.value;
  list.replaceChildren(...values.map((value) => new Option(label(value), value)));
  if (values.includes(selected)) list.value = selected;
}

function range(first: number, last: number): string[] {
  return Array.from({ length: last - first + 1 }, (_, i) => String(first + i));
}

function showTexts(): void {
  const texts = AllTexts[language];
  document.documentElement.lang = language;
  document.title = texts.title;
  for (const node of document.querySelectorAll<HTMLElement>('[data-text]')) {
    const key = node.dataset.text as keyof typeof texts;
    const text = texts[key];
    if (typeof text === 'string') node.textContent = text;
  }
  for (const node of document.querySelectorAll<HTMLImageElement>('[data-text-alt]')) {
    const text = texts[node.dataset.textAlt as keyof typeof texts];
    if (typeof text === 'string') node.alt = text;
  }
  for (const node of document.querySelectorAll<HTMLElement>('[data-text-label]')) {
    const text = texts[node.dataset.textLabel as keyof typeof texts];
    if (typeof text === 'string') node.setAttribute('aria-label', text);
  }
  languageButton.textContent = texts.switchTo;
  languageButton.lang = language === 'ru' ? 'en' : 'ru';
  languageButton.setAttribute('aria-label', texts.switchLabel);
  for (const setting of defaults.settings) {
    const control = settingControl(setting.field);
    const words = setting.valueText ? (texts as unknown as Record<string, unknown>)[setting.valueText] : undefined;
    if (control instanceof HTMLSelectElement) {
      if (setting.kind === 'fret') {
        fillList(control, range(0, defaults.maxFrets), (fret) => fret === '0' && typeof words === 'string' ? words : fret);
      } else {
        const names = (words ?? {}) as Record<string, string>;
        fillList(control, setting.choices, (name) => names[name] ?? name);
      }
    } else if (typeof words === 'string') {
      control.placeholder = words;
    }
  }
  if (document.body.dataset.offline === 'ready') showMessage(element('offline'), texts.offlineReady);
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

// The picture at one canvas pixel per bitmap pixel, as the window shows it.
let pictureData: ImageData | undefined;
function showPicture(): void {
  const picture = board.picture();
  if (!picture) return;
  const context = pictureCanvas.getContext('2d');
  if (!context) return;
  if (pictureCanvas.width !== picture.width) pictureCanvas.width = picture.width;
  if (pictureCanvas.height !== picture.height) pictureCanvas.height = picture.height;
  if (!pictureData || pictureData.width !== picture.width || pictureData.height !== picture.height) {
    pictureData = context.createImageData(picture.width, picture.height);
  }
  // Copied out of the core's memory before anything else calls into it.
  pictureData.data.set(picture.pixels);
  context.putImageData(pictureData, 0, 0);
  picturePanel.hidden = false;
}

function showMessage(target: HTMLElement, text: string): void {
  if (target.textContent !== text) target.textContent = text;
}

// The calculation command, as the window runs it.
function calculate(): CalculationOutcome {
  const outcome = board.calculate(scaleLengthEdit.value, intervalCoefEdit.value, fretCountList.value,
    stringCountList.value, separator);
  // The string count too: the template draws the strings.
  calculationKey = outcome.completed
    ? [scaleLengthEdit.value, intervalCoefEdit.value, fretCountList.value, stringCountList.value, separator]
      .join('\u0000')
    : '';
  showTable(outcome);
  showPicture();
  showMessage(message, outcome.message);
  const failed = outcome.message !== '';
  scaleLengthEdit.toggleAttribute('aria-invalid', failed);
  intervalCoefEdit.toggleAttribute('aria-invalid', failed);
  checkTemplate();
  keepWork();
  return outcome;
}

// The settings as typed: the values, or the first field's failure. The
// treble scale goes to the core as typed: the template reads it as the
// calculation reads the scale length.
function templateSettings(): { settings?: TemplateSettingsValues; problem: string } {
  const texts: Record<string, string> = {};
  for (const [field, control] of settingControls) texts[field] = control.value;
  const reading = core.readSettings(texts, separator);
  for (const [field, control] of settingControls) {
    if (control instanceof HTMLInputElement) control.toggleAttribute('aria-invalid', reading.invalid.includes(field));
  }
  return { settings: reading.settings, problem: reading.message };
}

// The values the template draws with, in the fields left empty.
function showSpreads(preview?: TemplatePreview): void {
  for (const setting of defaults.settings) {
    const control = settingControl(setting.field);
    if (setting.kind === 'optionalLength' && control instanceof HTMLInputElement) {
      const words = setting.valueText ? (AllTexts[language] as unknown as Record<string, unknown>)[setting.valueText] : '';
      control.placeholder = preview?.drawn?.[setting.field] ?? (typeof words === 'string' ? words : '');
    }
  }
}

// What the template is drawn from: the last completed calculation's inputs
// (none after a failure) and the settings; the same key, the same drawing.
let calculationKey = '';
let shownTemplateKey: string | undefined;

function checkTemplate(): void {
  const { settings, problem } = templateSettings();
  if (!settings) {
    shownTemplateKey = undefined;
    showMessage(templateMessage, problem);
    showPreview();
    showSpreads();
    return;
  }
  const key = `${calculationKey}\u0000${JSON.stringify(settings)}`;
  if (key === shownTemplateKey) return;
  shownTemplateKey = key;
  // One template for the spreads, the message and the preview, which is the
  // SVG file itself.
  const preview = board.templatePreview(settings);
  showSpreads(preview);
  showMessage(templateMessage, preview.message);
  showPreview(preview.svg);
}

// The drawing the SVG file holds, scaled to its frame.
let previewUrl = '';
function showPreview(svg?: Uint8Array): void {
  if (previewUrl) URL.revokeObjectURL(previewUrl);
  previewUrl = svg ? URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' })) : '';
  previewPanel.hidden = previewUrl === '';
  if (previewUrl) previewImage.src = previewUrl;
}

// The template's pages, one sheet each at full size: the page's @page rule
// takes the paper's size, so the browser prints at 100 % with no margin of
// its own. Each page is an image of its own SVG document, so that the ids
// inside one page (its clip path) never meet another's.
let printUrls: string[] = [];
async function printTemplate(): Promise<void> {
  const { settings, problem } = templateSettings();
  if (!settings || !board.pages) {
    showMessage(templateMessage, problem);
    return;
  }
  const outcome = board.pages(settings);
  if (!outcome.pages) {
    showMessage(templateMessage, outcome.message);
    return;
  }
  showMessage(templateMessage, '');
  for (const url of printUrls) URL.revokeObjectURL(url);
  printUrls = outcome.pages.map((page) => URL.createObjectURL(new Blob([page.svg], { type: 'image/svg+xml' })));
  const sheets = element<HTMLElement>('print-sheets');
  const images = outcome.pages.map((page, index) => {
    const image = new Image();
    image.alt = '';
    image.src = printUrls[index];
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

function currentWork(): Work {
  const settings: Record<string, string> = {};
  for (const [field, control] of settingControls) settings[field] = control.value;
  return {
    scaleLength: scaleLengthEdit.value,
    intervalCoef: intervalCoefEdit.value,
    fretCount: fretCountList.value,
    stringCount: stringCountList.value,
    settings,
    language,
  };
}

function keepWork(): void {
  const address = workAddress(currentWork(), defaults.settings, separator);
  if (location.hash !== address) history.replaceState(null, '', address);
}

const MediaTypes: Record<string, string> = {
  html: 'text/html; charset=windows-1251',
  bmp: 'image/bmp',
  csv: 'text/csv',
  svg: 'image/svg+xml',
  dxf: 'image/vnd.dxf',
};

// The table page and the picture need no template settings.
const TemplateKinds = ['csv', 'svg', 'dxf'];

function download(kind: string): void {
  const { settings, problem } = templateSettings();
  if (!settings && TemplateKinds.includes(kind)) {
    showMessage(templateMessage, problem);
    return;
  }
  const file = board.file(kind, scaleLengthEdit.value, intervalCoefEdit.value, fretCountList.value,
    stringCountList.value, settings ?? defaults.defaultSettings);
  if (!file.bytes) {
    showMessage(templateMessage, file.message);
    return;
  }
  // The template's own state again, in place of an earlier refusal.
  shownTemplateKey = undefined;
  checkTemplate();
  const url = URL.createObjectURL(new Blob([file.bytes], { type: MediaTypes[kind] ?? 'application/octet-stream' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = `grifograf.${kind}`;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

function restoreWork(): void {
  const work = readWork(location.hash, defaults.settings, separator);
  if (work.language && (Languages as string[]).includes(work.language)) language = work.language as Language;
  showTexts();
  const pick = (list: HTMLSelectElement, value: string | undefined, fallback: string) => {
    list.value = value !== undefined && [...list.options].some((o) => o.value === value) ? value : fallback;
  };
  scaleLengthEdit.value = work.scaleLength ?? defaults.scaleLength;
  intervalCoefEdit.value = work.intervalCoef ?? defaults.intervalCoef;
  pick(fretCountList, work.fretCount, defaults.fretCount);
  pick(stringCountList, work.stringCount, defaults.stringCount);
  for (const setting of defaults.settings) {
    const control = settingControl(setting.field);
    const value = work.settings[setting.field];
    if (control instanceof HTMLSelectElement) pick(control, value, setting.defaultText);
    else control.value = value ?? setting.defaultText;
  }
}

function wire(): void {
  inputsForm.addEventListener('submit', (event) => {
    event.preventDefault();
    calculate();
  });
  fretCountList.addEventListener('change', () => calculate());
  stringCountList.addEventListener('change', () => calculate());
  templateForm.addEventListener('submit', (event) => event.preventDefault());
  templateForm.addEventListener('input', () => {
    checkTemplate();
    keepWork();
  });
  for (const button of document.querySelectorAll<HTMLButtonElement>('[data-download]')) {
    button.hidden = !defaults.fileKinds.includes(button.dataset.download ?? '');
    button.addEventListener('click', () => download(button.dataset.download ?? ''));
  }
  element('print1').addEventListener('click', () => void printTemplate());
  element('print-panel').hidden = !board.pages;
  languageButton.addEventListener('click', () => {
    language = language === 'ru' ? 'en' : 'ru';
    showTexts();
    keepWork();
  });
  window.addEventListener('hashchange', () => {
    restoreWork();
    calculate();
  });
}

function offerOffline(): void {
  if (!('serviceWorker' in navigator) || import.meta.env.DEV) return;
  navigator.serviceWorker.register('./sw.js').then(() => navigator.serviceWorker.ready).then(() => {
    document.body.dataset.offline = 'ready';
    showMessage(element('offline'), AllTexts[language].offlineReady);
  }).catch(() => undefined);
}

async function start(): Promise<void> {
  core = await createGrifografCore({ locateFile: () => wasmUrl });
  board = new core.Board();
  defaults = core.defaults(separator);
  makeSettingControls();
  fillList(fretCountList, range(defaults.minFrets, defaults.maxFrets));
  fillList(stringCountList, range(defaults.minStrings, defaults.maxStrings));
  restoreWork();
  wire();
  calculate();
  document.body.dataset.ready = 'true';
  // The benchmark's cold load ends here, with the first table in the page.
  performance.mark('grifograf-first-table');
  offerOffline();
}

start().catch((error: unknown) => {
  showMessage(message, String(error instanceof Error ? error.message : error));
});
