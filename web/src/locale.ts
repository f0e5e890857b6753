// The decimal separator, taken from the browser's locale as the desktop
// takes it from the system's: the first character of the locale's decimal
// symbol, "." when the locale gives none.
export function decimalSeparator(locale?: string | string[]): string {
  try {
    const part = new Intl.NumberFormat(locale).formatToParts(1.5).find((p) => p.type === 'decimal');
    const first = part ? Array.from(part.value)[0] : undefined;
    return first ?? '.';
  } catch {
    return '.';
  }
}
