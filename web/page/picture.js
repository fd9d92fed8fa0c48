// F12 and Save picture: the frame just drawn, as the page shows it (over the
// canvas's black, where the program clears to transparent), downloaded as
// orvanel-YYYYMMDD-HHMMSS.png of the local time, the desktop's name for it.
// The program calls this right after drawing, while the canvas still holds
// the frame: the copy is taken now, its PNG made later.
import { download } from './download.js';
import { canvas, status } from './program.js';

export function savePicture() {
  const copy = document.createElement('canvas');
  copy.width = canvas.width;
  copy.height = canvas.height;
  const context = copy.getContext('2d');
  context.fillStyle = '#000';
  context.fillRect(0, 0, copy.width, copy.height);
  context.drawImage(canvas, 0, 0);
  const two = (n) => String(n).padStart(2, '0');
  const t = new Date();
  const name = `orvanel-${t.getFullYear()}${two(t.getMonth() + 1)}${two(t.getDate())}-` +
               `${two(t.getHours())}${two(t.getMinutes())}${two(t.getSeconds())}.png`;
  copy.toBlob((png) => {
    if (!png) {
      status.textContent = `Could not make ${name}: the browser made no PNG of the picture.`;
      return;
    }
    download(png, name);
    status.textContent = `Saved ${name} (in the browser's downloads)`;
  }, 'image/png');
}
