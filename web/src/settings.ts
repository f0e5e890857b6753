// The template's settings and its preview. The fields are the core's
// settings (TemplateSettingTable), made here in its order; their texts go
// to the core as typed, which reads each as its kind says.
//
//   fields ──core.readSettings──► values, or the first field's failure
//   values + the last completed calculation ──board.templatePreview──►
//     problem message, the values it drew with, the preview (its SVG file)
import type { TemplatePreview, TemplateSetting, TemplateSettingsValues } from '@core/grifograf_core.mjs';
import { element, fillList, pick, range, showMessage, type PageState, type Replaced } from './page';
import { clearPrintSheets } from './sheets';
import type { Texts } from './texts';

export const templateForm = element<HTMLFormElement>('template');
export const templateMessage = element<HTMLParagraphElement>('template-message');
const previewPanel = element<HTMLElement>('preview-panel');
const previewImage = element<HTMLImageElement>('preview');

function isList(setting: TemplateSetting): boolean {
  return setting.kind === 'fret' || setting.kind === 'paper' || setting.kind === 'units';
}

function control(state: PageState, field: string): HTMLInputElement | HTMLSelectElement {
  const found = state.settingControls.get(field);
  if (!found) throw new Error(`the page has no field for ${field}`);
  return found;
}

// A label and a field or list for each setting the core declares, in its
// order; the note on empty fields goes before the first that may be empty.
export function makeSettingControls(state: PageState): void {
  const note = element<HTMLParagraphElement>('strings-note');
  const before = state.defaults.settings.findIndex((setting) => setting.mayBeEmpty);
  state.defaults.settings.forEach((setting, index) => {
    const field = isList(setting) ? document.createElement('select') : document.createElement('input');
    field.id = `${setting.field}${isList(setting) ? 'List' : 'Edit'}`;
    field.name = setting.addressKey;
    if (field instanceof HTMLInputElement) {
      field.type = 'text';
      field.inputMode = 'decimal';
      field.autocomplete = 'off';
      field.spellcheck = false;
      if (setting.mayBeEmpty) field.setAttribute('aria-describedby', note.id);
    }
    const label = document.createElement('label');
    label.htmlFor = field.id;
    label.dataset.text = setting.label;
    if (before < 0 || index < before) note.before(label, field);
    else templateForm.append(label, field);
    state.settingControls.set(setting.field, field);
  });
}

// The lists' items and the placeholders in the page's language.
export function showSettingTexts(state: PageState, texts: Texts): void {
  for (const setting of state.defaults.settings) {
    const field = control(state, setting.field);
    const words = setting.valueText ? (texts as unknown as Record<string, unknown>)[setting.valueText] : undefined;
    if (field instanceof HTMLSelectElement) {
      if (setting.kind === 'fret') {
        fillList(field, range(0, state.defaults.maxFrets), (fret) => fret === '0' && typeof words === 'string' ? words : fret);
      } else {
        const names = (words ?? {}) as Record<string, string>;
        fillList(field, setting.choices, (name) => names[name] ?? name);
      }
    } else if (setting.kind === 'text' && typeof words === 'string') {
      field.placeholder = words;
    }
  }
}

// Each setting's text as typed, by field.
export function settingTexts(state: PageState): Record<string, string> {
  const texts: Record<string, string> = {};
  for (const [field, found] of state.settingControls) texts[field] = found.value;
  return texts;
}

// Shows `texts` (an address's), each setting's default where it has none;
// a list's value it does not offer is noted in `replaced`.
export function restoreSettings(state: PageState, texts: Record<string, string>, replaced?: Replaced): void {
  for (const setting of state.defaults.settings) {
    const field = control(state, setting.field);
    const value = texts[setting.field];
    if (field instanceof HTMLSelectElement) pick(field, value, setting.defaultText, replaced);
    else field.value = value ?? setting.defaultText;
  }
}

// The settings as typed: the values, or the first field's failure, every
// field at fault marked.
export function templateSettings(state: PageState): { settings: TemplateSettingsValues | null; problem: string } {
  const reading = state.core.readSettings(settingTexts(state), state.separator);
  for (const [field, found] of state.settingControls) {
    if (found instanceof HTMLInputElement) found.toggleAttribute('aria-invalid', reading.invalid.includes(field));
  }
  return { settings: reading.settings, problem: reading.message };
}

// The values the template draws with, in the fields left empty.
function showDrawn(state: PageState, preview?: TemplatePreview): void {
  for (const setting of state.defaults.settings) {
    const field = control(state, setting.field);
    if (setting.kind === 'optionalLength' && field instanceof HTMLInputElement) {
      field.placeholder = preview?.drawn[setting.field] ?? '';
    }
  }
}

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

// The drawing the SVG file holds, scaled to its frame.
function showPreview(state: PageState, svg?: Uint8Array): void {
  if (state.previewUrl) URL.revokeObjectURL(state.previewUrl);
  state.previewUrl = svg && svg.length > 0 ? URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' })) : '';
  previewPanel.hidden = state.previewUrl === '';
  if (!state.previewUrl) return;
  previewImage.dataset.src = state.previewUrl;
  if (previewOnScreen || !previewWatch) previewImage.src = state.previewUrl;
}

// One template for the values it drew with, the message and the preview,
// made again only when the calculation or the settings changed.
export function checkTemplate(state: PageState): void {
  const { settings, problem } = templateSettings(state);
  if (!settings) {
    state.shownTemplateKey = undefined;
    clearPrintSheets(state);
    showMessage(templateMessage, problem);
    showPreview(state);
    showDrawn(state);
    return;
  }
  const key = `${state.calculationKey}\u0000${JSON.stringify(settings)}`;
  if (key === state.shownTemplateKey) return;
  state.shownTemplateKey = key;
  clearPrintSheets(state);
  const preview = state.board.templatePreview(settings);
  showDrawn(state, preview);
  showMessage(templateMessage, preview.message);
  showPreview(state, preview.svg);
}
