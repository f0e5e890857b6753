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
const addressNote = element<HTMLParagraphElement>('address-note');
const tableBody = element<HTMLTableElement>('StringGrid1').tBodies[0];
const languageButton = element<HTMLButtonElement>('language');
const templateForm = element<HTMLFormElement>('template');
const templateMessage = element<HTMLParagraphElement>('template-message');
const picturePanel = element<HTMLElement>('picture-panel');
const pictureCanvas = element<HTMLCanvasElement>('Image1');
const pictureNote = element<HTMLParagraphElement>('picture-note');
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
      control.inputMode = 'decimal';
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

// The page's own words, which need no core: shown before it loads, so that
// a core that cannot load still leaves a labelled page.
function showPageTexts(): void {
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
}

function showTexts(): void {
  showPageTexts();
  const texts = AllTexts[language];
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
    } else if (setting.kind === 'text' && typeof words === 'string') {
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

// The picture at one canvas pixel per bitmap pixel, as the window shows it,
// put straight from the core's memory (no copy: nothing calls into the core
// between the view and the put). A picture taller than this engine's
// canvas can hold (Chromium's stops at 65,535 rows; the engines differ)
// would stay blank: the page says so instead, and the BMP holds it.
const SafeCanvasRows = 32767;
function showPicture(): void {
  const picture = board.picture();
  if (!picture) return;
  const context = pictureCanvas.getContext('2d');
  if (!context) return;
  if (pictureCanvas.width !== picture.width) pictureCanvas.width = picture.width;
  if (pictureCanvas.height !== picture.height) pictureCanvas.height = picture.height;
  let shown = picture.width === 0 || picture.height === 0;
  if (!shown) {
    const pixels = picture.pixels;
    const data = new ImageData(new Uint8ClampedArray(pixels.buffer, pixels.byteOffset, pixels.length),
      picture.width, picture.height);
    try {
      context.putImageData(data, 0, 0);
      // Every pixel of a picture is opaque: a transparent last one is a
      // canvas that could not hold it.
      shown = picture.height <= SafeCanvasRows ||
        context.getImageData(picture.width - 1, picture.height - 1, 1, 1).data[3] === 255;
    } catch {
      shown = false;
    }
  }
  pictureCanvas.hidden = !shown;
  showMessage(pictureNote, shown ? '' : AllTexts[language].pictureTooTall(picture.height));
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
      control.placeholder = preview?.drawn?.[setting.field] ?? '';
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
    clearPrintSheets();
    showMessage(templateMessage, problem);
    showPreview();
    showSpreads();
    return;
  }
  const key = `${calculationKey}\u0000${JSON.stringify(settings)}`;
  if (key === shownTemplateKey) return;
  shownTemplateKey = key;
  clearPrintSheets();
  // One template for the spreads, the message and the preview, which is the
  // SVG file itself.
  const preview = board.templatePreview(settings);
  showSpreads(preview);
  showMessage(templateMessage, preview.message);
  showPreview(preview.svg);
}

// The drawing the SVG file holds, scaled to its frame.
let previewUrl = '';
// Decoding the SVG document costs more than the rest of a recalculation,
// and the preview sits below the fold: the image takes the new file when
// it is on screen (at once when it is), and data-src names the file the
// preview shows meanwhile.
let previewOnScreen = false;
const previewWatch = typeof IntersectionObserver === 'function'
  ? new IntersectionObserver((entries) => {
    previewOnScreen = entries.some((entry) => entry.isIntersecting);
    if (previewOnScreen && previewImage.dataset.src && previewImage.src !== previewImage.dataset.src) {
      previewImage.src = previewImage.dataset.src;
    }
  })
  : undefined;
previewWatch?.observe(previewPanel);

function showPreview(svg?: Uint8Array): void {
  if (previewUrl) URL.revokeObjectURL(previewUrl);
  previewUrl = svg ? URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' })) : '';
  previewPanel.hidden = previewUrl === '';
  if (!previewUrl) return;
  previewImage.dataset.src = previewUrl;
  if (previewOnScreen || !previewWatch) previewImage.src = previewUrl;
}

// The template's pages, one sheet each at full size: the page's @page rule
// takes the paper's size, so the browser prints at 100 % with no margin of
// its own. Each page is an image of its own SVG document, so that the ids
// inside one page (its clip path) never meet another's. The sheets stand
// for one board only: any change of the board takes them away, and the
// browser's own print then prints a note to use the print button (never an
// old board, never a blank sheet). The print dialog opens once every sheet
// has loaded, for the last press of the button only.
let printUrls: string[] = [];
let printRound = 0;
const printSheets = element<HTMLElement>('print-sheets');
const printStyle = element<HTMLStyleElement>('print-style');

function clearPrintSheets(): void {
  ++printRound;
  if (printUrls.length === 0 && printSheets.childElementCount === 0) return;
  printSheets.replaceChildren();
  printStyle.textContent = '';
  for (const url of printUrls) URL.revokeObjectURL(url);
  printUrls = [];
  delete document.body.dataset.printing;
}

async function printTemplate(): Promise<void> {
  clearPrintSheets();
  const round = printRound;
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
  printUrls = outcome.pages.map((page) => URL.createObjectURL(new Blob([page.svg], { type: 'image/svg+xml' })));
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
  if (round !== printRound) return;
  if (!loaded.every(Boolean)) {
    clearPrintSheets();
    showMessage(templateMessage, AllTexts[language].printFailed);
    return;
  }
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
  // A value the list does not offer (a link edited by hand, or made where
  // the list was longer) gives way to the default, and the page says which.
  const replaced: string[] = [];
  const pick = (list: HTMLSelectElement, value: string | undefined, fallback: string) => {
    const offered = value !== undefined && [...list.options].some((o) => o.value === value);
    list.value = offered ? value : fallback;
    if (value !== undefined && !offered) {
      const label = (list.labels?.[0]?.textContent ?? list.id).replace(/[:\s]+$/, '');
      replaced.push(AllTexts[language].addressReplaced(label, value, list.selectedOptions[0]?.textContent ?? fallback));
    }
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
  showMessage(addressNote, replaced.join(' '));
}

function wire(): void {
  inputsForm.addEventListener('submit', () => calculate());
  // A text typed and not yet calculated is kept in the address as well, as
  // every other change is: a reload or a link gives it back.
  inputsForm.addEventListener('input', () => keepWork());
  fretCountList.addEventListener('change', () => calculate());
  stringCountList.addEventListener('change', () => calculate());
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

// Neither form is ever sent anywhere: the page calculates in place.
function holdForms(): void {
  for (const form of [inputsForm, templateForm]) form.addEventListener('submit', (event) => event.preventDefault());
}

// A core that cannot load (a file missing, cut short or refused) leaves the
// page labelled, says so in its language, and no control does anything.
function refuseWithoutCore(): void {
  showMessage(message, AllTexts[language].coreFailed);
  for (const control of document.querySelectorAll<HTMLInputElement | HTMLButtonElement | HTMLSelectElement>(
    'main input, main select, main button')) {
    control.disabled = true;
  }
  document.body.dataset.failed = 'core';
}

async function start(): Promise<void> {
  holdForms();
  // Opened as a file: the page's plain script has said it must be served.
  if (location.protocol === 'file:') return;
  const early = readWork(location.hash, [], separator).language;
  if (early && (Languages as string[]).includes(early)) language = early as Language;
  showPageTexts();
  try {
    // emscripten rejects with its own abort text (and says more on the
    // console); the page says it once, in its own words.
    core = await createGrifografCore({ locateFile: () => wasmUrl });
  } catch {
    refuseWithoutCore();
    return;
  }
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
