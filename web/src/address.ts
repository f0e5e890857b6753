// The work kept in the page's address, after "#", so that a link or a
// bookmark opens the same board:
//   #M=647,7&K=1,05946&N=21&S=6&nut=43&end=56&margin=6&slot=0&nutStrings=&saddleStrings=
//    &treble=648&perpendicular=8&saddleSetbacks=1,5/2&nutOffsets=&zeroFret=&shortString=5@5
//    &paper=a4&units=mm&lang=ru&sep=,
// The texts are kept as typed, with the decimal separator they were typed
// with (sep); opened where the separator differs, that character is written
// with the local one, so a good board stays good in every locale.

export interface Work {
  scaleLength: string;
  intervalCoef: string;
  fretCount: string;
  stringCount: string;
  nutWidth: string;
  endWidth: string;
  endMargin: string;
  slotWidth: string;
  nutStrings: string;
  saddleStrings: string;
  trebleScale: string;
  perpendicularFret: string;
  saddleSetbacks: string;
  nutOffsets: string;
  zeroFret: string;
  shortString: string;
  paper: string;
  units: string;
  language: string;
}

const Keys: Record<keyof Work, string> = {
  scaleLength: 'M',
  intervalCoef: 'K',
  fretCount: 'N',
  stringCount: 'S',
  nutWidth: 'nut',
  endWidth: 'end',
  endMargin: 'margin',
  slotWidth: 'slot',
  nutStrings: 'nutStrings',
  saddleStrings: 'saddleStrings',
  trebleScale: 'treble',
  perpendicularFret: 'perpendicular',
  saddleSetbacks: 'saddleSetbacks',
  nutOffsets: 'nutOffsets',
  zeroFret: 'zeroFret',
  shortString: 'shortString',
  paper: 'paper',
  units: 'units',
  language: 'lang',
};

const NumberTexts: (keyof Work)[] = ['scaleLength', 'intervalCoef', 'nutWidth', 'endWidth', 'endMargin', 'slotWidth',
  'nutStrings', 'saddleStrings', 'trebleScale', 'saddleSetbacks', 'nutOffsets', 'zeroFret'];

export function workAddress(work: Work, separator: string): string {
  const params = new URLSearchParams();
  for (const [field, key] of Object.entries(Keys) as [keyof Work, string][]) {
    params.set(key, work[field]);
  }
  params.set('sep', separator);
  return `#${params.toString()}`;
}

// What the address gives; fields it lacks are left out (an address made
// before the strings' settings opens a square board with their defaults).
export function readWork(hash: string, separator: string): Partial<Work> {
  const params = new URLSearchParams(hash.replace(/^#/, ''));
  const written = params.get('sep');
  const work: Partial<Work> = {};
  for (const [field, key] of Object.entries(Keys) as [keyof Work, string][]) {
    const value = params.get(key);
    if (value === null) continue;
    work[field] = written && written !== separator && NumberTexts.includes(field)
      ? value.split(written).join(separator)
      : value;
  }
  return work;
}
