// The work kept in the page's address, after "#", so that a link or a
// bookmark opens the same board:
//   #M=647,7&K=1,05946&N=21&S=6&nut=43&end=56&margin=6&slot=0&nutStrings=&saddleStrings=
//    &treble=648&perpendicular=8&saddleSetbacks=1,5/2&nutOffsets=&zeroFret=&shortString=5@5
//    &paper=a4&units=mm&lang=ru&sep=,
// The template settings' keys and order are the core's (TemplateSetting.addressKey).
// The texts are kept as typed, with the decimal separator they were typed
// with (sep); opened where the separator differs, that character is written
// with the local one, so a good board stays good in every locale.
import type { SettingKind, TemplateSetting } from '@core/grifograf_core.mjs';

export interface Work {
  scaleLength: string;
  intervalCoef: string;
  fretCount: string;
  stringCount: string;
  /** Each template setting's text, by field. */
  settings: Record<string, string>;
  language: string;
}

type Inputs = 'scaleLength' | 'intervalCoef' | 'fretCount' | 'stringCount';

const InputKeys: Record<Inputs, string> = {
  scaleLength: 'M',
  intervalCoef: 'K',
  fretCount: 'N',
  stringCount: 'S',
};

// The inputs written with the decimal separator.
const NumberInputs: Inputs[] = ['scaleLength', 'intervalCoef'];
const NumberSettings: SettingKind[] = ['length', 'optionalLength', 'text', 'lengthList'];

export function workAddress(work: Work, settings: readonly TemplateSetting[], separator: string): string {
  const params = new URLSearchParams();
  for (const [field, key] of Object.entries(InputKeys) as [Inputs, string][]) {
    params.set(key, work[field]);
  }
  for (const setting of settings) params.set(setting.addressKey, work.settings[setting.field] ?? '');
  params.set('lang', work.language);
  params.set('sep', separator);
  return `#${params.toString()}`;
}

// What the address gives; fields it lacks are left out (an address made
// before the strings' settings opens a square board with their defaults).
export function readWork(hash: string, settings: readonly TemplateSetting[], separator: string):
  Partial<Omit<Work, 'settings'>> & { settings: Record<string, string> } {
  const params = new URLSearchParams(hash.replace(/^#/, ''));
  const written = params.get('sep');
  const local = (value: string) =>
    written && written !== separator ? value.split(written).join(separator) : value;
  const work: Partial<Omit<Work, 'settings'>> & { settings: Record<string, string> } = { settings: {} };
  for (const [field, key] of Object.entries(InputKeys) as [Inputs, string][]) {
    const value = params.get(key);
    if (value !== null) work[field] = NumberInputs.includes(field) ? local(value) : value;
  }
  for (const setting of settings) {
    const value = params.get(setting.addressKey);
    if (value !== null) work.settings[setting.field] = NumberSettings.includes(setting.kind) ? local(value) : value;
  }
  // A language tag's case means nothing: "RU" is "ru".
  const language = params.get('lang');
  if (language !== null) work.language = language.toLowerCase();
  return work;
}
