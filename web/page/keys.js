// Key routing, written for emscripten 3.1.6 (emcc --version): its GLFW
// (src/library_glfw.js) listens for keydown, keypress and keyup on the
// whole window from glfwInit on, in the capture phase, as GLFW.onKeydown,
// GLFW.onKeyPress and GLFW.onKeyup. It would take the editor's and the
// panel's keys too, and keep Tab from moving the focus. Those three
// listeners are taken off here, and the canvas gives its own keys to the
// program by their names in the program's key table, as the key buttons do
// (orvanel_press_key): a press and each auto-repeat alike, whatever the
// modifiers, as the program's key callback takes them. Every other key,
// Tab among them, stays the browser's. Another emscripten may name or add
// its listeners otherwise: check library_glfw.js before moving on.
import { note } from './notes.js';
import { call, canvas, page } from './program.js';

export function routeKeys(keys) {
  for (const [type, listener] of [['keydown', GLFW.onKeydown], ['keypress', GLFW.onKeyPress],
                                  ['keyup', GLFW.onKeyup]]) {
    window.removeEventListener(type, listener, true);
  }
  const programKeys = new Set(keys.map((k) => k.name));
  canvas.addEventListener('keydown', (event) => {
    const name = keyName(event);
    // Stopped by Escape, the program takes no key until Start again; and a
    // key with Ctrl or Meta is the browser's (Ctrl+S saves the page, Ctrl+P
    // prints it, Ctrl+A selects), not the program's letter.
    if (!page.running || event.ctrlKey || event.metaKey || !programKeys.has(name)) return;
    // The program's function keys (F1, F5, F12) are its own while the
    // canvas has focus, not the browser's.
    if (/^F[0-9]+$/.test(name)) event.preventDefault();
    call('orvanel_press_key', name);
  });
}

// A key as the program's key table names it, by what the layout's key
// types (event.key), as the desktop reads GLFW's key name: a Latin letter
// in capitals ("S", with Shift or without), so that on an AZERTY keyboard
// the key labelled A is A wherever it lies; any other character of ASCII
// is no key of the table (',' where a US keyboard has M); a character
// beyond it, of a layout without Latin letters, gives the letter of the
// key's place (event.code), as GLFW's key codes do; a key that types
// nothing keeps the browser's name for it ("F5", "Escape").
function keyName(event) {
  const typed = event.key;
  if (/^[a-z]$/i.test(typed)) return typed.toUpperCase();
  if ([...typed].length !== 1) return typed;
  const place = /^Key([A-Z])$/.exec(event.code);
  return /^[\x00-\x7f]$/.test(typed) || !place ? typed : place[1];
}

// ---- Key buttons ----
// A button under the picture for each key of the program's table that
// changes the picture (its switches and M) or saves it (F12), in the
// table's order, which is the key guide's; F1, F5 and Escape have the
// page's own controls. A letter's button shows the letter and is named
// by what it does ("P: Phong or Gouraud shading"); another shows what it
// does ("Save picture"). A button presses its key as the keyboard does on
// the canvas.
export let keyButtons = [];  // made from the program's key table when it starts
const kButtonActions = new Set(['toggle', 'mesh', 'picture']);
export function makeKeyButtons(keys) {
  keyButtons = keys.filter((k) => kButtonActions.has(k.action)).map((k) => {
    const button = document.createElement('button');
    button.dataset.key = k.name;
    if (/^[A-Z]$/.test(k.name)) {
      button.textContent = k.name;
      button.setAttribute('aria-label', `${k.name}: ${k.label}`);
    } else {
      button.textContent = k.label.charAt(0).toUpperCase() + k.label.slice(1);
    }
    button.disabled = !page.running;
    button.addEventListener('click', () => {
      const error = call('orvanel_press_key', k.name);
      if (error) note(`${k.name}: ${error}`);
      // The keyboard's keys go on working on the picture after a tap.
      canvas.focus();
    });
    return button;
  });
  document.getElementById('keys').replaceChildren(...keyButtons);
}
