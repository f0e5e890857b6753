// The picture at one canvas pixel per bitmap pixel, as the window shows it.
import { element, type PageState } from './page';

const picturePanel = element<HTMLElement>('picture-panel');
const pictureCanvas = element<HTMLCanvasElement>('Image1');

export function showPicture(state: PageState): void {
  const picture = state.board.picture();
  if (!picture) return;
  const context = pictureCanvas.getContext('2d');
  if (!context) return;
  if (pictureCanvas.width !== picture.width) pictureCanvas.width = picture.width;
  if (pictureCanvas.height !== picture.height) pictureCanvas.height = picture.height;
  let data = state.pictureData;
  if (!data || data.width !== picture.width || data.height !== picture.height) {
    data = context.createImageData(picture.width, picture.height);
    state.pictureData = data;
  }
  // Copied out of the core's memory before anything else calls into it.
  data.data.set(picture.pixels);
  context.putImageData(data, 0, 0);
  picturePanel.hidden = false;
}
