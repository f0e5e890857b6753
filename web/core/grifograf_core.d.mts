// The types of the binding web_core.cpp makes (embind), for the page. Each
// outcome has every member: after a failure (message not "") the others are
// empty.

export interface CalculationOutcome {
  /** The error box's text of a failure, "" when the calculation completed. */
  message: string;
  completed: boolean;
  /** The table's row count, the header row included. */
  rowCount: number;
  /** Rows 1 to rowCount - 1: [fret number text, distance text]. */
  rows: [string, string][];
  pictureHeight: number;
}

/** How a setting's text is read (the core's SettingKind). */
export type SettingKind = 'length' | 'optionalLength' | 'text' | 'fret' | 'paper' | 'units';

/** One template setting, as the core declares it; the page lists none of its own. */
export interface TemplateSetting {
  /** Its name in TemplateSettingsValues, the texts' and the fields' names. */
  field: string;
  kind: SettingKind;
  /** Empty stands for the template's default. */
  mayBeEmpty: boolean;
  /** The key of its label in the page's texts. */
  label: string;
  /**
   * The key in the page's texts of its values' own words: the default's
   * placeholder, the list's item for the nut, the labels of its names; "" for none.
   */
  valueText: string;
  /** Its key in the page's address. */
  addressKey: string;
  /** The default as it is typed, with the separator asked for: "43", "", "0", "a4". */
  defaultText: string;
  /** The names a paper or units setting takes; empty for the others. */
  choices: string[];
}

/**
 * The settings as the board takes them, by field: a length as a number (null:
 * the template's default, where it may be empty), a text as typed, a fret as
 * a number, a paper or units by name.
 */
export type TemplateSettingsValues = Record<string, number | string | null>;

export interface SettingsReading {
  /** The error box's text of the first field that failed, "" when none did. */
  message: string;
  /** Every field whose text failed. */
  invalid: string[];
  /** null when a field failed. */
  settings: TemplateSettingsValues | null;
}

export interface TemplatePreview {
  message: string;
  /**
   * By field, for the settings the template may fill in: the value it draws
   * with, written with the calculation's separator.
   */
  drawn: Record<string, string>;
  /** The template's SVG file. */
  svg: Uint8Array;
}

export interface Picture {
  width: number;
  height: number;
  pixels: Uint8Array;
}

export interface PagesOutcome {
  message: string;
  /** Each page's sheet, mm, and its SVG document. */
  pages: { width: number; height: number; svg: string }[];
}

export interface FileOutcome {
  message: string;
  bytes: Uint8Array;
}

/** A file the page offers. */
export interface PageFile {
  /** "html", "bmp", "csv", "svg", "dxf". */
  name: string;
  /** ".html" */
  suffix: string;
  /** What the browser saves it as: "text/html; charset=windows-1251". */
  mediaType: string;
  /** Drawn from the template's settings (which must then read). */
  template: boolean;
}

export interface Defaults {
  scaleLength: string;
  intervalCoef: string;
  fretCount: string;
  stringCount: string;
  minFrets: number;
  maxFrets: number;
  minStrings: number;
  maxStrings: number;
  /** The template's settings in the order the page shows them and its address keeps them. */
  settings: TemplateSetting[];
  defaultSettings: TemplateSettingsValues;
  /** The files the page offers, the table page and the picture first. */
  fileKinds: PageFile[];
}

export interface Board {
  calculate(scaleLength: string, intervalCoef: string, fretCount: string, stringCount: string,
            separator: string): CalculationOutcome;
  /** kind: the name of one of Defaults.fileKinds. */
  file(kind: string, scaleLength: string, intervalCoef: string, fretCount: string, stringCount: string,
       settings: TemplateSettingsValues): FileOutcome;
  /**
   * The printed template's pages of the last completed calculation, each an
   * SVG document in mm, with the sheet's size.
   */
  pages(settings: TemplateSettingsValues): PagesOutcome;
  /** The picture on screen, RGBA, a view valid until the next call into the core. */
  picture(): Picture | null;
  /** The template of the last completed calculation, built once for the settings' view. */
  templatePreview(settings: TemplateSettingsValues): TemplatePreview;
  delete(): void;
}

export interface GrifografCore {
  Board: { new (): Board };
  /** The fields' texts by field (a field left out keeps its default), each read as its kind says. */
  readSettings(texts: Record<string, string>, separator: string): SettingsReading;
  defaults(separator: string): Defaults;
}

export interface CoreOptions {
  locateFile?: (path: string, prefix: string) => string;
}

export default function createGrifografCore(options?: CoreOptions): Promise<GrifografCore>;
