// The drawing buffer follows the canvas's box: its CSS size times
// devicePixelRatio, when the box changes and when the ratio does (a zoom,
// a move to another screen). (devicePixelContentBoxSize would be exact, but
// Chromium's device emulation reports it in CSS pixels.) emscripten's
// Browser.setCanvasSize sets it, and its GLFW then calls the program's
// framebuffer-size callback, as a resize of the desktop's window does: the
// viewport and the projection follow, and the spheres stay whole and round.
// (glfwSetWindowSize would ask for full screen for a size equal to the
// screen's.)
import { canvas } from './program.js';

export function followTheBox() {
  const fit = () => {
    const box = canvas.getBoundingClientRect();
    const width = Math.round(box.width * devicePixelRatio);
    const height = Math.round(box.height * devicePixelRatio);
    if (width > 0 && height > 0 && (width !== canvas.width || height !== canvas.height)) {
      Browser.setCanvasSize(width, height);
    }
  };
  new ResizeObserver(fit).observe(canvas);
  const watchRatio = () => {
    matchMedia(`(resolution: ${devicePixelRatio}dppx)`).addEventListener('change', () => {
      fit();
      watchRatio();
    }, { once: true });
  };
  watchRatio();
}
