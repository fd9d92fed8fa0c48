// The probe on the page. While the panel's Explain folder is open, a click
// on the picture places the probe on the point of the scene under the
// pointer, through the probe setting as --set probe=@X,Y does, so that a
// link lands on that point at any size and pixel ratio; a click on the
// panel stays the panel's. The folder shows the probe's block, the lines the desktop
// prints: the program makes it again when the probe is placed or the paused
// state changes, which moves its change count, and the panel's refresh
// shows it.
import { note } from './notes.js';
import { call, canvas, page, setSetting } from './program.js';

let explainFolder = null;
let probeBlock = null;

export function startProbe(folder) {
  explainFolder = folder;
  const hint = document.createElement('div');
  hint.textContent = 'While this folder is open, a click on the picture places the probe there.';
  hint.style.padding = '4px var(--padding, 4px)';
  probeBlock = document.createElement('pre');
  probeBlock.id = 'probe-block';
  probeBlock.setAttribute('role', 'region');
  probeBlock.setAttribute('aria-label', 'The probe\'s lighting equation');
  probeBlock.style.padding = '0 var(--padding, 4px) 4px';
  // The folder is as narrow as the panel: a long value or note wraps
  // within it rather than running out at the right.
  probeBlock.style.whiteSpace = 'pre-wrap';
  probeBlock.style.overflowWrap = 'anywhere';
  folder.$children.append(hint, probeBlock);
  // The orbit's gestures tell a click from a drag themselves, and place
  // the probe on a click (gestures.js).
  canvas.addEventListener('click', (event) => {
    if (call('orvanel_get', 'camera') !== 'orbit') placeProbeAt(event);
  });
}

// Places the probe under a click's or a tap's pointer, while the Explain
// folder is open.
export function placeProbeAt(event) {
  const { gui } = page;
  if (!page.running || !explainFolder || explainFolder._closed || gui._closed || gui._hidden) return;
  const [x, y] = canvasPixel(event);
  const error = setSetting('probe', call('orvanel_probe_value_at', x, y, canvas.width, canvas.height));
  if (error) note(error);
}

// The program's window pixel under a pointer event on the canvas, origin
// top left as in a screenshot: the event's CSS pixels in the canvas's box,
// scaled to its drawing buffer (the box times devicePixelRatio, as
// followTheBox keeps it), and held inside the buffer.
function canvasPixel(event) {
  const box = canvas.getBoundingClientRect();
  const along = (offset, size, pixels) => Math.min(Math.max(Math.floor(offset / size * pixels), 0), pixels - 1);
  return [along(event.clientX - box.left, box.width, canvas.width),
          along(event.clientY - box.top, box.height, canvas.height)];
}

// The block as the program last made it; nothing while the probe is off.
export function showProbeBlock() {
  if (!probeBlock) return;
  probeBlock.textContent = call('orvanel_get', 'probe') === 'off' ? '' : call('orvanel_probe_block');
}
