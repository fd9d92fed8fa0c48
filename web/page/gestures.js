// The orbit's gestures on the picture, the desktop's own: the program's
// gestures (app/PointerGestures) take the page's pointer in the drawing
// buffer's pixels and change camera.yaw, camera.pitch, camera.distance and
// camera.target as the desktop's pointer does, so that the arithmetic is
// written once. With a mouse: a left drag turns, a right or Shift drag pans,
// the wheel dollies (and then scrolls no page), a double-click returns to
// the start. With a finger: one turns; two pinch to dolly and move together
// to pan. A press and release without motion is still a click, or a tap,
// which places the probe as in the top view; a drag places none. A press
// that the divider took stays the divider's. With the top view nothing here
// acts, and a finger scrolls the page as before.
import { dividerHeld } from './divider.js';
import { placeProbeAt } from './probe.js';
import { call, canvas, page } from './program.js';

export const orbiting = () => page.running && call('orvanel_get', 'camera') === 'orbit';

// A finger on the top view drags the divider sideways and scrolls the page
// upright (divider.js); on the orbit every motion is the camera's. The
// wheel's listener, which may keep the page from scrolling, is there only
// on the orbit: on the top view the browser scrolls without waiting for
// the page's script.
let topViewTouch = null;
export function followCamera() {
  topViewTouch ??= canvas.style.touchAction;
  const orbit = orbiting();
  canvas.style.touchAction = orbit ? 'none' : topViewTouch;
  if (orbit) {
    canvas.addEventListener('wheel', wheel, { passive: false });
  } else {
    canvas.removeEventListener('wheel', wheel, { passive: false });
  }
}

// The wheel dollies the orbit within its bounds, and scrolls no page then.
// A wheel's notch is 100 pixels in Chromium and Firefox, or 3 lines.
function wheel(event) {
  if (!orbiting()) return;
  event.preventDefault();
  const perStep = event.deltaMode === WheelEvent.DOM_DELTA_PIXEL ? 100
    : event.deltaMode === WheelEvent.DOM_DELTA_LINE ? 3 : 1;
  call('orvanel_gesture_scroll', -event.deltaY / perStep, ...place(event.clientX, event.clientY));
}

// A place on the canvas as the program's gestures take it: the drawing
// buffer's pixels, origin top left, and the buffer's size.
function place(x, y) {
  const box = canvas.getBoundingClientRect();
  return [(x - box.left) / box.width * canvas.width, (y - box.top) / box.height * canvas.height,
          canvas.width, canvas.height];
}

const fingers = new Map();  // the touches on the canvas, by pointer id: their client place
let pinching = false;  // since a second finger came down, until the last one is up
let spreadAtPress = 1;
let lastMiddle = null;  // between the two fingers, as last moved: where the pinch ends
let held = null;  // the pointer whose press the gestures hold: its id, and a mouse's button

function twoFingers() {
  const [a, b] = [...fingers.values()];
  return { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2, spread: Math.max(Math.hypot(a.x - b.x, a.y - b.y), 1) };
}

// Ends the press held where its pointer was last (client pixels), and says
// whether it was a drag.
function release(x, y) {
  held = null;
  return call('orvanel_gesture_release', ...place(x, y));
}

function press(event) {
  if (!orbiting() || dividerHeld()) return;
  if (event.pointerType === 'touch') {
    fingers.set(event.pointerId, { x: event.clientX, y: event.clientY });
    if (fingers.size === 1) {
      call('orvanel_gesture_press', 0, false, ...place(event.clientX, event.clientY));
      held = { id: event.pointerId };
    } else if (fingers.size === 2) {
      // The one finger's turn gives way to the two's pinch, from where
      // the turn left the camera: it ends where that finger was.
      const first = held && fingers.get(held.id);
      if (first) release(first.x, first.y);
      const two = twoFingers();
      pinching = true;
      spreadAtPress = two.spread;
      lastMiddle = two;
      call('orvanel_gesture_press', 1, false, ...place(two.x, two.y));
      held = { id: event.pointerId };
    }
    return;
  }
  if (held || (event.button !== 0 && event.button !== 2)) return;
  call('orvanel_gesture_press', event.button === 0 ? 0 : 1, event.shiftKey, ...place(event.clientX, event.clientY));
  held = { id: event.pointerId, button: event.button };
  // Held past the canvas's edge, as the desktop's window holds a drag.
  canvas.setPointerCapture(event.pointerId);
}

function move(event) {
  if (event.pointerType === 'touch') {
    if (!fingers.has(event.pointerId)) return;
    fingers.set(event.pointerId, { x: event.clientX, y: event.clientY });
    if (!held) return;
    if (pinching && fingers.size >= 2) {
      const two = twoFingers();
      lastMiddle = two;
      call('orvanel_gesture_pinch', two.spread / spreadAtPress, ...place(two.x, two.y));
    } else if (!pinching) {
      call('orvanel_gesture_move', ...place(event.clientX, event.clientY));
    }
    return;
  }
  if (held && held.id === event.pointerId) call('orvanel_gesture_move', ...place(event.clientX, event.clientY));
}

function lift(event) {
  if (event.pointerType === 'touch') {
    if (!fingers.delete(event.pointerId)) return;
    if (pinching) {
      // Two fingers make no tap: the pinch ends with the first one up.
      if (held && fingers.size < 2) release(lastMiddle.x, lastMiddle.y);
      if (fingers.size === 0) pinching = false;
      return;
    }
    if (held && !release(event.clientX, event.clientY) && event.type === 'pointerup') placeProbeAt(event);
    return;
  }
  if (!held || held.id !== event.pointerId) return;
  const { button } = held;
  if (!release(event.clientX, event.clientY) && button === 0 && event.type === 'pointerup') placeProbeAt(event);
}

export function startGestures() {
  canvas.addEventListener('pointerdown', press);
  canvas.addEventListener('pointermove', move);
  canvas.addEventListener('pointerup', lift);
  canvas.addEventListener('pointercancel', lift);
  canvas.addEventListener('dblclick', (event) => {
    if (orbiting()) call('orvanel_gesture_return', ...place(event.clientX, event.clientY));
  });
  // The right button's drag pans: its menu would cover the picture.
  canvas.addEventListener('contextmenu', (event) => {
    if (orbiting()) event.preventDefault();
  });
  followCamera();
}
