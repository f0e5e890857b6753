// The page: the window's calculation, its table and the template's files,
// over the program's own core (WebAssembly). One state object (page.ts);
// each view its module, wired here.
//
//   inputs ──calculate (button, Enter, either list)──► core Board ──► table,
//     message (inputs.ts), picture (picture.ts)
//   template settings (live: the core's settings) ──► core ──► problem
//     message, preview, values drawn with (settings.ts); downloads
//     (downloads.ts), printed pages (print.ts)
//   every change ──► the address (#…), which restores the work on opening
import createGrifografCore, { type GrifografCore } from '@core/grifograf_core.mjs';
import wasmUrl from '@core/grifograf_core.wasm?url';
import { readWork, workAddress } from './address';
import { download } from './downloads';
import {
  fillInputLists, fretCountList, inputsForm, intervalCoefEdit, runCalculation, scaleLengthEdit, showStartFailure,
  stringCountList,
} from './inputs';
import { decimalSeparator } from './locale';
import { element, pick, showMessage, type PageState, type Replaced } from './page';
import { showPicture } from './picture';
import { printTemplate } from './print';
import {
  checkTemplate, makeSettingControls, restoreSettings, settingTexts, showSettingTexts, templateForm,
} from './settings';
import { AllTexts, chooseLanguage, Languages, type Language } from './texts';
import './style.css';

const languageButton = element<HTMLButtonElement>('language');
const addressNote = element<HTMLParagraphElement>('address-note');

// The page's own words, which need no core: shown before it loads, so that
// a core that cannot load still leaves a labelled page.
function showPageTexts(language: Language): void {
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

function showTexts(state: PageState): void {
  showPageTexts(state.language);
  const texts = AllTexts[state.language];
  showSettingTexts(state, texts);
  if (document.body.dataset.offline === 'ready') showMessage(element('offline'), texts.offlineReady);
}

function keepWork(state: PageState): void {
  const address = workAddress({
    scaleLength: scaleLengthEdit.value,
    intervalCoef: intervalCoefEdit.value,
    fretCount: fretCountList.value,
    stringCount: stringCountList.value,
    settings: settingTexts(state),
    language: state.language,
  }, state.defaults.settings, state.separator);
  if (location.hash !== address) history.replaceState(null, '', address);
}

function restoreWork(state: PageState): void {
  const work = readWork(location.hash, state.defaults.settings, state.separator);
  if (work.language && (Languages as string[]).includes(work.language)) state.language = work.language as Language;
  showTexts(state);
  scaleLengthEdit.value = work.scaleLength ?? state.defaults.scaleLength;
  intervalCoefEdit.value = work.intervalCoef ?? state.defaults.intervalCoef;
  const replaced: Replaced = { note: AllTexts[state.language].addressReplaced, notes: [] };
  pick(fretCountList, work.fretCount, state.defaults.fretCount, replaced);
  pick(stringCountList, work.stringCount, state.defaults.stringCount, replaced);
  restoreSettings(state, work.settings, replaced);
  showMessage(addressNote, replaced.notes.join(' '));
}

// The calculation command and all that follows from it.
function calculate(state: PageState): void {
  runCalculation(state);
  showPicture(state);
  checkTemplate(state);
  keepWork(state);
}

function wire(state: PageState): void {
  inputsForm.addEventListener('submit', () => calculate(state));
  // A text typed and not yet calculated is kept in the address as well, as
  // every other change is: a reload or a link gives it back.
  inputsForm.addEventListener('input', () => keepWork(state));
  fretCountList.addEventListener('change', () => calculate(state));
  stringCountList.addEventListener('change', () => calculate(state));
  templateForm.addEventListener('input', () => {
    checkTemplate(state);
    keepWork(state);
  });
  for (const button of document.querySelectorAll<HTMLButtonElement>('[data-download]')) {
    button.addEventListener('click', () => download(state, button.dataset.download ?? ''));
  }
  element('print1').addEventListener('click', () => void printTemplate(state));
  languageButton.addEventListener('click', () => {
    state.language = state.language === 'ru' ? 'en' : 'ru';
    showTexts(state);
    keepWork(state);
  });
  window.addEventListener('hashchange', () => {
    restoreWork(state);
    calculate(state);
  });
}

function offerOffline(state: PageState): void {
  if (!('serviceWorker' in navigator) || import.meta.env.DEV) return;
  navigator.serviceWorker.register('./sw.js').then(() => navigator.serviceWorker.ready).then(() => {
    document.body.dataset.offline = 'ready';
    showMessage(element('offline'), AllTexts[state.language].offlineReady);
  }).catch(() => undefined);
}

// Neither form is ever sent anywhere: the page calculates in place.
function holdForms(): void {
  for (const form of [inputsForm, templateForm]) form.addEventListener('submit', (event) => event.preventDefault());
}

// A core that cannot load (a file missing, cut short or refused) leaves the
// page labelled, says so in its language, and no control does anything.
function refuseWithoutCore(language: Language): void {
  showStartFailure(AllTexts[language].coreFailed);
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
  const separator = decimalSeparator();
  let language = chooseLanguage(navigator.languages ?? [navigator.language]);
  const early = readWork(location.hash, [], separator).language;
  if (early && (Languages as string[]).includes(early)) language = early as Language;
  showPageTexts(language);
  let core: GrifografCore;
  try {
    // emscripten rejects with its own abort text (and says more on the
    // console); the page says it once, in its own words.
    core = await createGrifografCore({ locateFile: () => wasmUrl });
  } catch {
    refuseWithoutCore(language);
    return;
  }
  const state: PageState = {
    core,
    board: new core.Board(),
    defaults: core.defaults(separator),
    separator,
    language,
    calculationKey: '',
    settingControls: new Map(),
    previewUrl: '',
    printUrls: [],
    printRound: 0,
  };
  makeSettingControls(state);
  fillInputLists(state);
  restoreWork(state);
  wire(state);
  calculate(state);
  document.body.dataset.ready = 'true';
  // The benchmark's cold load ends here, with the first table in the page.
  performance.mark('grifograf-first-table');
  offerOffline(state);
}

start().catch((error: unknown) => {
  showStartFailure(String(error instanceof Error ? error.message : error));
});
