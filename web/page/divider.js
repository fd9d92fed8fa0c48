// The comparison's divider drags on the picture, as on the desktop: a press
// within kReach CSS pixels of it takes it, and the pointer moves it (held to
// its range by the program) until it comes up. Such a press is the
// divider's alone: the click that ends it places no probe.
import { call, canvas, page, setSetting } from './program.js';

const kReach = 6;  // CSS pixels either side; a finger's press lands less exactly than a mouse's
let dragged = false;  // the last press took the divider

const comparing = () => page.running && call('orvanel_get', 'compare') !== 'off';
const along = (event) => {
  const box = canvas.getBoundingClientRect();
  return { x: event.clientX - box.left, width: box.width };
};

export function startDivider() {
  canvas.addEventListener('pointerdown', (event) => {
    dragged = false;
    if (!comparing()) return;
    const { x, width } = along(event);
    if (Math.abs(x - width * Number(call('orvanel_get', 'compare.at'))) > kReach) return;
    dragged = true;
    canvas.setPointerCapture(event.pointerId);
    event.preventDefault();
  });
  canvas.addEventListener('pointermove', (event) => {
    if (!dragged || !canvas.hasPointerCapture(event.pointerId) || !comparing()) return;
    const { x, width } = along(event);
    setSetting('compare.at', String(Math.min(Math.max(x / width, 0.05), 0.95)));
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
