// The comparison's divider drags on the picture, as on the desktop: a press
// within kReach CSS pixels of it takes it, and the pointer moves it (held to
// its range by the program) until it comes up. It is stored on the point of
// the scene under the pointer, as --set compare.at=@X does, so that a link
// lands on that point at any size and pixel ratio. Such a press is the
// divider's alone: the click that ends it places no probe.
import { call, canvas, page, setSetting } from './program.js';

const kReach = 6;  // CSS pixels either side; a finger's press lands less exactly than a mouse's
let dragged = false;  // the last press took the divider

const comparing = () => page.running && call('orvanel_get', 'compare') !== 'off';
// The pointer's CSS pixels from the canvas's left, and the drawing
// buffer's column under it (the box times devicePixelRatio).
const along = (event) => {
  const box = canvas.getBoundingClientRect();
  const x = event.clientX - box.left;
  return { x, column: Math.floor(x / box.width * canvas.width), cssPerPixel: box.width / canvas.width };
};

// Whether the press in progress is the divider's.
export const dividerHeld = () => dragged;

export function startDivider() {
  canvas.addEventListener('pointerdown', (event) => {
    dragged = false;
    if (!comparing()) return;
    const { x, cssPerPixel } = along(event);
    const divider = call('orvanel_divider_column', canvas.width, canvas.height);
    if (Math.abs(x - (divider + 0.5) * cssPerPixel) > kReach) return;
    dragged = true;
    canvas.setPointerCapture(event.pointerId);
    event.preventDefault();
  });
  canvas.addEventListener('pointermove', (event) => {
    if (!dragged || !canvas.hasPointerCapture(event.pointerId) || !comparing()) return;
    const { column } = along(event);
    setSetting('compare.at', call('orvanel_divider_value_at', column, canvas.width, canvas.height));
  });
  // Before the probe's own listener on the canvas, which it keeps from
  // placing the probe where the drag ended.
  canvas.addEventListener('click', (event) => {
    if (dragged) event.stopImmediatePropagation();
    dragged = false;
  }, true);
  // A finger's sideways drag is the divider's (the page has nothing to
  // scroll sideways); an upright one still scrolls the page.
  canvas.style.touchAction = 'pan-y pinch-zoom';
}
