// The picture at one canvas pixel per bitmap pixel, as the window shows it,
// put straight from the core's memory (no copy: nothing calls into the core
// between the view and the put). A picture taller than this engine's
// canvas can hold (Chromium's stops at 65,535 rows; the engines differ)
// would stay blank: the page says so instead, and the BMP holds it.
import { element, showMessage, type PageState } from './page';
import { AllTexts } from './texts';

const picturePanel = element<HTMLElement>('picture-panel');
const pictureCanvas = element<HTMLCanvasElement>('Image1');
const pictureNote = element<HTMLParagraphElement>('picture-note');
const SafeCanvasRows = 32767;

export function showPicture(state: PageState): void {
  const picture = state.board.picture();
  if (!picture) return;
  const context = pictureCanvas.getContext('2d');
  if (!context) return;
  if (pictureCanvas.width !== picture.width) pictureCanvas.width = picture.width;
  if (pictureCanvas.height !== picture.height) pictureCanvas.height = picture.height;
  let shown = picture.width === 0 || picture.height === 0;
  if (!shown) {
    const pixels = picture.pixels;
    const data = new ImageData(new Uint8ClampedArray(pixels.buffer, pixels.byteOffset, pixels.length),
      picture.width, picture.height);
    try {
      context.putImageData(data, 0, 0);
      // Every pixel of a picture is opaque: a transparent last one is a
      // canvas that could not hold it.
      shown = picture.height <= SafeCanvasRows ||
        context.getImageData(picture.width - 1, picture.height - 1, 1, 1).data[3] === 255;
    } catch {
      shown = false;
    }
  }
  pictureCanvas.hidden = !shown;
  showMessage(pictureNote, shown ? '' : AllTexts[state.language].pictureTooTall(picture.height));
  picturePanel.hidden = false;
}
