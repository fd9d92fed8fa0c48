// The page around Orvanel's canvas: the start-up report and key guide, the
// lil-gui panel over the lab's settings table (read from the program, so
// that one table drives both panels), the shader editor that applies its
// text through the live-shader reload (its errors marked at their lines;
// the file opened, saved and reverted), links that carry a state, a row of
// buttons for the keys (a phone has none), pictures saved as downloads, and
// a start again after Escape. The canvas's drawing buffer follows its box.
// Each of those is a module of web/page/; this one is the page's life
// cycle: the program's hooks, what is made after the first frame, and the
// start again.
import { followTheBox } from './page/box.js';
import { startDivider } from './page/divider.js';
import { applyEditorText, startEditor } from './page/editor.js';
import { followCamera, startGestures } from './page/gestures.js';
import { refreshPanel, followTheProgram } from './page/follow.js';
import { keyButtons, makeKeyButtons, routeKeys } from './page/keys.js';
import { applyLinkedShader, applyQuery } from './page/links.js';
import { clearNotes } from './page/notes.js';
import { enablePanel, startPanel } from './page/panel.js';
import { savePicture } from './page/picture.js';
import { call, canvas, page, status } from './page/program.js';

// The picture comes first: the panel and the editor are made after the
// first frame. A link can carry the editor's text too.

// The panel's and the editor's packages, which the first picture does not
// need: PageTools.js, made after the first frame. The served page fetches
// it then, as a module of its own. The single file, which fetches nothing,
// holds it as the text of an inert script element (#page-tools), which
// the browser does not compile while it reads the page: it runs only then,
// and leaves its exports in window.orvanelPageTools.
function loadPanelAndEditor() {
  const heldTools = document.getElementById('page-tools');
  if (!heldTools) return import('./PageTools.js');
  const script = document.createElement('script');
  script.textContent = heldTools.textContent;
  document.head.append(script);
  return Promise.resolve(window.orvanelPageTools);
}

const report = document.getElementById('report');
const startAgain = document.getElementById('start-again');
const panelHidden = document.getElementById('panel-hidden');

// Opened from disk. The served page's program is in files of its own, which
// a page opened as a file may not fetch (orvanel.js fetches orvanel.wasm and
// orvanel.data): the status line says so, and what to do instead. The
// single file, orvanel.html, holds this script and the program, and opens
// from disk; the served page loads this script from a file of its own too.
const scriptInFile = document.currentScript !== null && document.currentScript.src !== '';
function saySiteNeedsServing() {
  if (location.protocol !== 'file:' || !scriptInFile) return;
  status.textContent = 'Opened from disk, where the browser lets this page fetch none of the program\'s ' +
                       'files: serve its folder (make web) and open it at http://127.0.0.1:8000/, ' +
                       'or open orvanel.html, the page in one file.';
}
saySiteNeedsServing();

// The report under the picture: the program's start-up lines as its
// standard output gives them, but for GLEW's version, which is the
// desktop's and loads nothing here; and after its key guide the keys that
// are the page's to carry out. The lines are written in a piece at the end
// of the task that printed them: a text added to line by line is copied
// whole each time.
const reportLines = [];
function printInReport(text) {
  if (/^Using GLEW version /.test(text)) return;
  if (reportLines.length === 0) queueMicrotask(() => report.append(reportLines.splice(0).join('')));
  reportLines.push(text + '\n');
}
const kPageKeyWords = { F5: 'apply the editor\'s text', F12: 'save the picture (a download)' };
function reportPageKeys(keys) {
  for (const k of keys.filter((key) => /^F[0-9]+$/.test(key.name))) {
    printInReport(`Press '${k.name}' on the picture to ${kPageKeyWords[k.name] ?? k.label}.`);
  }
  printInReport(kOrbitGestures);
}
// The orbit's gestures (gestures.js), after the keys.
const kOrbitGestures = 'With camera=orbit, drag the picture to turn the view, drag with the right button or ' +
                       'Shift to pan it, use the wheel to bring it nearer, and double-click to return to the start; ' +
                       'on a touch screen, one finger turns and two pinch and pan.';

// The single file's wasm is inside orvanel.js, as a data: address that the
// runtime would fetch, read and only then compile: two replies that wait
// behind the parser, which reads the rest of the page (its tools' text)
// meanwhile, some 25 ms. Decoded here at once, as orvanel.js asks for it
// (the runtime's instantiateWasm; orvanel.js, a classic script, leaves the
// address in the global wasmBinaryFile), the compile starts before that.
// Another address is fetched as the runtime would. The served page's
// runtime compiles its file as it streams in.
function decodeBase64(text) {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}
function instantiateHeldWasm(imports, receive) {
  const held = window.wasmBinaryFile;
  const bytes = typeof held === 'string' && held.startsWith('data:application/octet-stream;base64,')
    ? decodeBase64(held.slice(held.indexOf(',') + 1)) : null;
  const instantiated = bytes ? WebAssembly.instantiate(bytes, imports)
    : fetch(held).then((response) => response.arrayBuffer()).then((wasm) => WebAssembly.instantiate(wasm, imports));
  instantiated.then(({ instance, module }) => receive(instance, module))
    .catch((error) => console.error(`The program's wasm could not be started: ${error}`));
  return {};
}

window.Module = {
  ...(scriptInFile ? {} : { instantiateWasm: instantiateHeldWasm }),
  canvas,
  print(text) {
    console.log(text);
    printInReport(text);
  },
  printErr(text) {
    console.error(text);
  },
  orvanelStarted() {
    page.running = true;
    const keys = call('orvanel_keys');
    reportPageKeys(keys);
    makeKeyButtons(keys);
    routeKeys(keys);
    startDivider();
    startGestures();
    enablePageButtons(['copy-link']);
    applyQuery();
    followCamera();
    followTheBox();
    enableControls(true);
  },
  orvanelFirstFrame() {
    window.orvanelFirstFrameAt ??= performance.now();  // since the navigation began
    startAfterTheFirstFrame();
  },
  orvanelStopped() {
    page.running = false;
    enableControls(false);
    status.textContent = 'Stopped: Escape ended the program.';
    startAgain.hidden = false;
    startAgain.focus();
    window.orvanelStopped = true;
  },
  orvanelNoContext() {
    // The buttons stay as they are: disabled, since nothing can run.
    status.textContent = 'This browser has no WebGL 2 (it lacks it, or has it turned off), ' +
                         'which Orvanel draws with: the page cannot run here.';
  },
  orvanelReload() {
    applyEditorText();
  },
  orvanelSavePicture() {
    savePicture();
  },
  orvanelShowPanel(shown) {
    if (page.gui) page.gui.show(shown !== 0);
    panelHidden.hidden = shown !== 0;
  },
};

window.orvanelCall = call;  // for the page's tests, which reach the program as the page does

// The first picture first: the page says that it loads (the status line,
// and the class "loading" on its body) until the program has drawn its
// first frame, and only then gives the canvas the focus (which lays the
// page out at once, before the frame could start) and, in a task of its
// own, makes what the picture does not need: the panel and the editor. The
// page is ready after that.
// The first frame after Start again draws the same program again: nothing
// to make then.
let madeAfterTheFirstFrame = false;
function startAfterTheFirstFrame() {
  if (madeAfterTheFirstFrame) return;
  madeAfterTheFirstFrame = true;
  document.body.classList.remove('loading');
  canvas.removeAttribute('aria-busy');
  status.textContent = kHowToUse();
  canvas.focus();
  setTimeout(async () => {
    const tools = await loadPanelAndEditor();
    startPanel(tools, () => { call('orvanel_reset'); refreshPanel(); });
    // The keys change the same settings: the panel follows them.
    requestAnimationFrame(followTheProgram);
    // F1 may have hidden the panel before there was one.
    page.gui.show(panelHidden.hidden);
    startEditor(tools);
    enablePageButtons(['copy-shader-link', 'apply', 'revert', 'open', 'save-text']);
    enableControls(page.running);
    await applyLinkedShader();
    window.orvanelReady = true;
  });
}
// A touch screen has no keys to speak of, and taps rather than clicks.
const kHowToUse = () => (matchMedia('(pointer: coarse)').matches && !matchMedia('(any-pointer: fine)').matches
  ? 'Tap the buttons under the picture to change it.'
  : 'Click the picture, then use the keys, or the buttons under it.');

// The page's buttons start disabled (index.html): each works once what it
// needs is there, the program for a link and the editor for its own, and
// stays working after Escape. Opened from disk or without WebGL 2, none is.
function enablePageButtons(ids) {
  ids.forEach((id) => { document.getElementById(id).disabled = false; });
}

// The key buttons and the panel work while the program runs.
function enableControls(enabled) {
  keyButtons.forEach((button) => { button.disabled = !enabled; });
  enablePanel(enabled);
}

// After Escape the same program from its start, in the same context: the
// module stays loaded and its context alive, so there is no need to load
// the page again. The address applies again, as at the first start.
startAgain.addEventListener('click', () => {
  call('orvanel_start_again');
  page.running = true;
  window.orvanelStopped = false;
  clearNotes();
  applyQuery();
  refreshPanel();
  enableControls(true);
  startAgain.hidden = true;
  status.textContent = 'Started again: the program runs from its start.';
  canvas.focus();
});
