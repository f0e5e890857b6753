// The page's texts in its two languages. The Russian ones are the window's
// own; the failures' messages are the program's and stay as they are.

export type Language = 'ru' | 'en';
export const Languages: Language[] = ['ru', 'en'];

export interface Texts {
  title: string;
  tagline: string;
  switchTo: string;
  switchLabel: string;
  inputsHeading: string;
  scaleLength: string;
  intervalCoef: string;
  millimetres: string;
  fretCount: string;
  stringCount: string;
  calculate: string;
  tableHeading: string;
  firstColumnNote: string;
  secondColumnNote: string;
  firstColumn: string;
  secondColumn: string;
  templateHeading: string;
  templateNote: string;
  nutWidth: string;
  endWidth: string;
  endMargin: string;
  slotWidth: string;
  stringsNote: string;
  nutStrings: string;
  saddleStrings: string;
  trebleScale: string;
  trebleScaleDefault: string;
  perpendicularFret: string;
  perpendicularNut: string;
  paper: string;
  units: string;
  paperNames: Record<string, string>;
  unitNames: Record<string, string>;
  downloadsHeading: string;
  downloadCsv: string;
  downloadHtml: string;
  downloadBmp: string;
  downloadSvg: string;
  downloadDxf: string;
  pictureHeading: string;
  previewHeading: string;
  previewLabel: string;
  print: string;
  printNote: string;
  pictureLabel: string;
  linkNote: string;
  offlineReady: string;
  coreFailed: string;
  servedOnly: string;
  printFailed: string;
  pictureTooTall: (rows: number) => string;
  addressReplaced: (label: string, given: string, used: string) => string;
  printHint: string;
}

export const AllTexts: Record<Language, Texts> = {
  ru: {
    title: 'Грифограф',
    tagline: 'Расчет ладов по грифу: таблица, рисунок и шаблон в натуральную величину.',
    switchTo: 'English',
    switchLabel: 'Switch to English',
    inputsHeading: 'Расчет',
    scaleLength: 'Mензура; M = ',
    intervalCoef: 'Коэф. интервала; K = ',
    millimetres: 'мм',
    fretCount: 'Кол-во ладов',
    stringCount: 'Кол-во струн',
    calculate: 'Сделать расчет',
    tableHeading: 'Таблица',
    firstColumnNote: '1 столбец - Номер лада',
    secondColumnNote: '2 столбец - Расстояние от верхнего порожка до лада (в мм)',
    firstColumn: '1 столбец',
    secondColumn: '2 столбец',
    templateHeading: 'Параметры шаблона',
    templateNote: 'Шаблон строится по последнему завершенному расчету.',
    nutWidth: 'Ширина у порожка, мм:',
    endWidth: 'Ширина у последнего лада, мм:',
    endMargin: 'Запас за последним ладом, мм:',
    slotWidth: 'Ширина прорези, мм (0 — осевые линии):',
    stringsNote: 'Струны и веерные лады: пустое поле берет значение по умолчанию, показанное в нем серым; без своей мензуры 1-й струны лады прямые.',
    nutStrings: 'Между крайними струнами у порожка, мм:',
    saddleStrings: 'Между крайними струнами у седла, мм:',
    trebleScale: 'Мензура 1-й струны, мм:',
    trebleScaleDefault: 'как M',
    perpendicularFret: 'Перпендикулярный лад:',
    perpendicularNut: '0 (порожек)',
    paper: 'Бумага для печати:',
    units: 'Единицы подписей и csv:',
    paperNames: {
      a4: 'A4 (210 × 297 мм)',
      letter: 'Letter (216 × 279 мм)',
      legal: 'Legal (216 × 356 мм)',
      a3: 'A3 (297 × 420 мм)',
      fit: 'По размеру шаблона (для плоттера)',
    },
    unitNames: { mm: 'миллиметры', in: 'дюймы' },
    downloadsHeading: 'Файлы',
    downloadCsv: 'Сохранить таблицу в csv',
    downloadHtml: 'Сохранить таблицу в html',
    downloadBmp: 'Сохранить рисунок в bmp',
    downloadSvg: 'Сохранить шаблон в svg',
    downloadDxf: 'Сохранить шаблон в dxf',
    pictureHeading: 'Рисунок',
    previewHeading: 'Шаблон',
    previewLabel: 'Шаблон грифа: порожек, лады, струны, контур, осевая линия и подписи',
    print: 'Печать шаблона…',
    printNote: 'Печатайте в масштабе 100 % («Фактический размер», без подгонки под лист) и проверьте линейкой на каждом листе: полоса — 100 мм.',
    pictureLabel: 'Рисунок грифа в масштабе 1 пиксель на миллиметр',
    linkNote: 'Адрес страницы хранит все значения: сохраните его в закладках или отправьте ссылкой.',
    offlineReady: 'Страница сохранена и работает без сети.',
    addressReplaced: (label, given, used) => `В ссылке «${label}» = ${given}: такого значения нет, взято ${used}.`,
    pictureTooTall: (rows) => `Рисунок высотой ${rows} пикселей не помещается в окне браузера; файл bmp («Сохранить рисунок в bmp») содержит его целиком.`,
    printFailed: 'Листы шаблона не загрузились; нажмите «Печать шаблона…» еще раз.',
    printHint: 'Чтобы напечатать шаблон грифа в натуральную величину, нажмите на странице кнопку «Печать шаблона…».',
    servedOnly: 'Эту страницу нужно открывать с веб-сервера, а не как файл: браузер не запускает ее программу по адресу file://. В папке сайта выполните «python3 -m http.server 8080» и откройте http://127.0.0.1:8080/ (или ./build.sh web в исходниках).',
    coreFailed: 'Калькулятор не загрузился: его файл grifograf_core.wasm не найден или поврежден. Обновите страницу; если это повторится, копия сайта неполна.',
  },
  en: {
    title: 'Grifograf',
    tagline: 'Fret calculator: the table, the picture and a full-size template.',
    switchTo: 'Русский',
    switchLabel: 'Переключить на русский',
    inputsHeading: 'Calculation',
    scaleLength: 'Scale length; M = ',
    intervalCoef: 'Interval coefficient; K = ',
    millimetres: 'mm',
    fretCount: 'Frets',
    stringCount: 'Strings',
    calculate: 'Calculate',
    tableHeading: 'Table',
    firstColumnNote: 'Column 1 - fret number',
    secondColumnNote: 'Column 2 - distance from the nut to the fret (in mm)',
    firstColumn: 'Column 1',
    secondColumn: 'Column 2',
    templateHeading: 'Template settings',
    templateNote: 'The template is drawn from the last calculation that completed.',
    nutWidth: 'Width at the nut, mm:',
    endWidth: 'Width at the last fret, mm:',
    endMargin: 'Board beyond the last fret, mm:',
    slotWidth: 'Slot width, mm (0: centre lines):',
    stringsNote: 'Strings and fanned frets: an empty field takes the default shown in it in grey; without a scale length of its own for the first string the frets are square.',
    nutStrings: 'Outer strings\' spread at the nut, mm:',
    saddleStrings: 'Outer strings\' spread at the saddle, mm:',
    trebleScale: 'First string\'s scale length, mm:',
    trebleScaleDefault: 'as M',
    perpendicularFret: 'Perpendicular fret:',
    perpendicularNut: '0 (the nut)',
    paper: 'Paper for printing:',
    units: 'Units of the labels and the CSV:',
    paperNames: {
      a4: 'A4 (210 × 297 mm)',
      letter: 'Letter (216 × 279 mm)',
      legal: 'Legal (216 × 356 mm)',
      a3: 'A3 (297 × 420 mm)',
      fit: 'The template\'s own size (for a plotter)',
    },
    unitNames: { mm: 'millimetres', in: 'inches' },
    downloadsHeading: 'Files',
    downloadCsv: 'Save the table as CSV',
    downloadHtml: 'Save the table as HTML',
    downloadBmp: 'Save the picture as BMP',
    downloadSvg: 'Save the template as SVG',
    downloadDxf: 'Save the template as DXF',
    pictureHeading: 'Picture',
    previewHeading: 'Template',
    previewLabel: 'The fretboard template: nut, frets, strings, outline, centre line and labels',
    print: 'Print the template…',
    printNote: 'Print at 100 % ("Actual size", never "Fit to page") and measure the ruler on every sheet: its bar is 100 mm.',
    pictureLabel: 'The fretboard at one pixel per millimetre',
    linkNote: 'The page\'s address keeps every value: bookmark it or send it as a link.',
    offlineReady: 'The page is saved and works offline.',
    addressReplaced: (label, given, used) => `The link's "${label}" is ${given}, which is not offered: ${used} is used.`,
    pictureTooTall: (rows) => `The picture, ${rows} pixels tall, is too tall for this browser to show; the BMP file ("Save the picture as BMP") holds it whole.`,
    printFailed: 'The template\'s sheets did not load; press "Print the template…" again.',
    printHint: 'To print the fretboard template at full size, press the page\'s "Print the template…" button.',
    servedOnly: 'This page must be served by a web server, not opened as a file: browsers do not run its program from a file:// address. In the site\'s folder run "python3 -m http.server 8080" and open http://127.0.0.1:8080/ (or ./build.sh web in the sources).',
    coreFailed: 'The calculator did not load: its file grifograf_core.wasm is missing or damaged. Reload the page; if this happens again, the site\'s copy is incomplete.',
  },
};

// The first of the browser's languages that the page speaks; English when
// it speaks none of them.
export function chooseLanguage(preferred: readonly string[]): Language {
  for (const tag of preferred) {
    const primary = tag.toLowerCase().split('-')[0];
    if (primary === 'ru' || primary === 'en') return primary;
  }
  return 'en';
}
