// The types of the binding web_core.cpp makes (embind), for the page.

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

export interface TemplateSettingsValues {
  nutWidth: number;
  endWidth: number;
  endMargin: number;
  slotWidth: number;
  paper: string;
  units: string;
  /** The outer strings' spread at the nut and at the saddle, mm; absent: the template's default. */
  nutStrings?: number;
  saddleStrings?: number;
  /**
   * The first string's scale length as typed, read as the scale length is,
   * with the calculation's separator; "": the scale length, a square board.
   */
  trebleScale: string;
  /** The fret square to the centre line: 0 (the nut) to the number of frets. */
  perpendicularFret: number;
  /** Each string's saddle setback and nut offset, mm, the first string's first; one for all; absent or empty: none. */
  saddleSetbacks?: number[];
  nutOffsets?: number[];
  /** A zero fret's string guide behind it, mm; absent: no zero fret. */
  zeroFret?: number;
  /** "S@F", a string that starts at a fret, read by the core; absent: none. */
  shortString?: string;
}

export interface TemplatePreview {
  message: string;
  /** The spreads the template draws, the defaults filled in, written with the calculation's separator. */
  nutStrings?: string;
  saddleStrings?: string;
  /** The template's SVG file, where this build of the core writes SVG. */
  svg?: Uint8Array;
}

export interface Picture {
  width: number;
  height: number;
  pixels: Uint8Array;
}

export interface PagesOutcome {
  message: string;
  /** Each page's sheet, mm, and its SVG document. */
  pages?: { width: number; height: number; svg: string }[];
}

export interface FileOutcome {
  message: string;
  bytes?: Uint8Array;
}

export interface LengthOutcome {
  message: string;
  value?: number;
}

export interface LengthsOutcome {
  message: string;
  values?: number[];
}

export interface Defaults extends TemplateSettingsValues {
  scaleLength: string;
  intervalCoef: string;
  fretCount: string;
  stringCount: string;
  minFrets: number;
  maxFrets: number;
  minStrings: number;
  maxStrings: number;
  paperNames: string[];
  unitNames: string[];
  /** The files this build of the core writes. */
  fileKinds: string[];
}

export interface Board {
  calculate(scaleLength: string, intervalCoef: string, fretCount: string, stringCount: string,
            separator: string): CalculationOutcome;
  /** kind: one of Defaults.fileKinds ("html", "bmp", "csv", "svg", "dxf"). */
  file(kind: string, scaleLength: string, intervalCoef: string, fretCount: string, stringCount: string,
       settings: TemplateSettingsValues): FileOutcome;
  /**
   * The printed template's pages of the last completed calculation, each an
   * SVG document in mm, with the sheet's size; absent where the core is built
   * without the page model.
   */
  pages?(settings: TemplateSettingsValues): PagesOutcome;
  /** The picture on screen, RGBA, a view valid until the next call into the core. */
  picture(): Picture | null;
  /** The template of the last completed calculation, built once for the settings' view. */
  templatePreview(settings: TemplateSettingsValues): TemplatePreview;
  delete(): void;
}

export interface GrifografCore {
  Board: { new (): Board };
  readLength(text: string, separator: string): LengthOutcome;
  /** One length for each string or one for all, '/' between them; "" gives none. */
  readLengths(text: string, separator: string): LengthsOutcome;
  defaults(separator: string): Defaults;
}

export interface CoreOptions {
  locateFile?: (path: string, prefix: string) => string;
}

export default function createGrifografCore(options?: CoreOptions): Promise<GrifografCore>;
