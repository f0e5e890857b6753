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
import createGrifografCore from '@core/grifograf_core.mjs';
import wasmUrl from '@core/grifograf_core.wasm?url';
import { readWork, workAddress } from './address';
import { download } from './downloads';
import {
  fillInputLists, fretCountList, inputsForm, intervalCoefEdit, runCalculation, scaleLengthEdit, showStartFailure,
  stringCountList,
} from './inputs';
import { decimalSeparator } from './locale';
import { element, pick, showMessage, type PageState } from './page';
import { showPicture } from './picture';
import { printTemplate } from './print';
import {
  checkTemplate, makeSettingControls, restoreSettings, settingTexts, showSettingTexts, templateForm,
} from './settings';
import { AllTexts, chooseLanguage, Languages, type Language } from './texts';
import './style.css';

const languageButton = element<HTMLButtonElement>('language');

function showTexts(state: PageState): void {
  const texts = AllTexts[state.language];
  document.documentElement.lang = state.language;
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
  languageButton.lang = state.language === 'ru' ? 'en' : 'ru';
  languageButton.setAttribute('aria-label', texts.switchLabel);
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
  pick(fretCountList, work.fretCount, state.defaults.fretCount);
  pick(stringCountList, work.stringCount, state.defaults.stringCount);
  restoreSettings(state, work.settings);
}

// The calculation command and all that follows from it.
function calculate(state: PageState): void {
  runCalculation(state);
  showPicture(state);
  checkTemplate(state);
  keepWork(state);
}

function wire(state: PageState): void {
  inputsForm.addEventListener('submit', (event) => {
    event.preventDefault();
    calculate(state);
  });
  fretCountList.addEventListener('change', () => calculate(state));
  stringCountList.addEventListener('change', () => calculate(state));
  templateForm.addEventListener('submit', (event) => event.preventDefault());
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

async function start(): Promise<void> {
  const core = await createGrifografCore({ locateFile: () => wasmUrl });
  const separator = decimalSeparator();
  const state: PageState = {
    core,
    board: new core.Board(),
    defaults: core.defaults(separator),
    separator,
    language: chooseLanguage(navigator.languages ?? [navigator.language]),
    calculationKey: '',
    settingControls: new Map(),
    previewUrl: '',
    printUrls: [],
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
