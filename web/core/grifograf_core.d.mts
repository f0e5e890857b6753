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
}

export interface FileOutcome {
  message: string;
  bytes?: Uint8Array;
}

export interface LengthOutcome {
  message: string;
  value?: number;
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
}

export interface Board {
  calculate(scaleLength: string, intervalCoef: string, fretCount: string, stringCount: string,
            separator: string): CalculationOutcome;
  templateFile(kind: string, settings: TemplateSettingsValues): FileOutcome;
  templateProblem(settings: TemplateSettingsValues): string;
  delete(): void;
}

export interface GrifografCore {
  Board: { new (): Board };
  readLength(text: string, separator: string): LengthOutcome;
  defaults(separator: string): Defaults;
}

export interface CoreOptions {
  locateFile?: (path: string, prefix: string) => string;
}

export default function createGrifografCore(options?: CoreOptions): Promise<GrifografCore>;
