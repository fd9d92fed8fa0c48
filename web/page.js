// The page around Orvanel's canvas: the start-up report and key guide, the
// lil-gui panel over the lab's settings table (read from the program, so
// that one table drives both panels), the shader editor that applies its
// text through the live-shader reload (its errors marked at their lines;
// the file opened, saved and reverted), links that carry a state, a row of
// buttons for the keys (a phone has none), pictures saved as downloads, and
// a start again after Escape. The canvas's drawing buffer follows its box.

// The picture comes first: the panel and the editor are made after the
// first frame. A link can carry the editor's text too.

// The panel's and the editor's packages, which the first picture does not
// need: PageTools.js, imported after the first frame. The served page
// fetches it then, as a module of its own; the single file's script holds
// it bundled in (esbuild), as a module that runs only when first imported.
let GUI, LogSlider, EditorView, keymap, forEachDiagnostic, setDiagnostics, editorExtensions;
async function loadPanelAndEditor() {
  ({ GUI, LogSlider, EditorView, keymap, forEachDiagnostic, setDiagnostics, editorExtensions } =
    await import('./PageTools.js'));
}

const canvas = document.getElementById('canvas');
const report = document.getElementById('report');
const notes = document.getElementById('notes');
const errors = document.getElementById('errors');
const status = document.getElementById('status');
const keyButtons = [...document.querySelectorAll('#keys button')];
const startAgain = document.getElementById('start-again');
const panelHidden = document.getElementById('panel-hidden');
let running = false;  // from the program's start to Escape, and again after Start again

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

// The notes under the picture: the first kShownNotes of them, and then how
// many more came, so that an address of thousands of bad pairs costs no
// more than a few.
const kShownNotes = 20;
const shownNotes = [];
let moreNotes = 0;
function note(text) {
  if (shownNotes.length < kShownNotes) shownNotes.push(text);
  else moreNotes++;
  notes.textContent = shownNotes.join('\n') + (moreNotes ? `\n… and ${moreNotes} more` : '') + '\n';
}

// A name or value as a note shows it: its first kEchoed characters, and
// "…" for the rest; a control character as the address writes it (%00),
// and, in a name, the "=" that would read as the pair's own.
const kEchoed = 80;
function echo(text, isName = false) {
  let shown = '';
  let count = 0;
  for (const c of text) {
    if (count++ === kEchoed) return shown + '…';
    shown += controlCharacter.test(c) || (isName && c === '=') ? encodeURIComponent(c) : c;
  }
  return shown;
}
const controlCharacter = /[\u0000-\u001f\u007f-\u009f]/;

window.Module = {
  canvas,
  print(text) {
    console.log(text);
    report.textContent += text + '\n';
  },
  printErr(text) {
    // A reload's messages come back from the call that made it, which
    // shows them; the console keeps them as warnings.
    if (applying) console.warn(text);
    else console.error(text);
  },
  orvanelStarted() {
    running = true;
    routeKeys();
    applyQuery();
    followTheBox();
    enableControls(true);
  },
  orvanelFirstFrame() {
    window.orvanelFirstFrameAt ??= performance.now();  // since the navigation began
    startAfterTheFirstFrame();
  },
  orvanelStopped() {
    running = false;
    enableControls(false);
    status.textContent = 'Stopped: Escape ended the program.';
    startAgain.hidden = false;
    startAgain.focus();
    window.orvanelStopped = true;
  },
  orvanelNoContext() {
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
    if (gui) gui.show(shown !== 0);
    panelHidden.hidden = shown !== 0;
  },
};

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
  status.textContent = kHowToUse;
  canvas.focus();
  setTimeout(async () => {
    await loadPanelAndEditor();
    startPanel();
    // F1 may have hidden the panel before there was one.
    gui.show(panelHidden.hidden);
    startEditor();
    enableControls(running);
    await applyLinkedShader();
    window.orvanelReady = true;
  });
}
const kHowToUse = 'Click the picture, then use the keys, or the buttons under it.';

// Calls a function of the program's by its name: its answer as embind gives
// it (a text, a number, the program's own table as objects, or nothing). A
// name the program has not, or the wrong number of arguments, throws.
const call = (name, ...args) => Module[name](...args);
window.orvanelCall = call;  // for the page's tests, which reach the program as the page does

// Sets a setting by its name and its value's text: "" when it took, else why
// not. Neither may hold a control character, which no setting takes.
function setSetting(name, value) {
  if (controlCharacter.test(name)) return 'a control character in the name';
  if (controlCharacter.test(value)) return `a control character in the value of ${echo(name, true)}`;
  return call('orvanel_set', name, value);
}
let applying = false;  // while the editor's text is applied

// ---- Key routing ----
// Written for emscripten 3.1.6 (emcc --version): its GLFW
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
function routeKeys() {
  for (const [type, listener] of [['keydown', GLFW.onKeydown], ['keypress', GLFW.onKeyPress],
                                  ['keyup', GLFW.onKeyup]]) {
    window.removeEventListener(type, listener, true);
  }
  const programKeys = new Set(call('orvanel_keys').map((k) => k.name));
  canvas.addEventListener('keydown', (event) => {
    const name = keyName(event);
    if (!programKeys.has(name)) return;
    // The program's function keys (F1, F5, F12) are its own while the
    // canvas has focus, not the browser's.
    if (/^F[0-9]+$/.test(name)) event.preventDefault();
    call('orvanel_press_key', name);
  });
}

// A key as the program's key table names it: a letter in capitals ("S",
// with Shift or without), else the browser's name ("F5", "Escape"). A
// layout without Latin letters gives the letter of the key's place, as
// GLFW's key codes did.
function keyName(event) {
  if (/^[a-z]$/i.test(event.key)) return event.key.toUpperCase();
  const place = /^Key([A-Z])$/.exec(event.code);
  return event.key.length === 1 && place ? place[1] : event.key;
}

// NAME=VALUE pairs of the address, checked as --set checks them; a bad one
// is reported on the page and left out.
function applyQuery() {
  // A lesson first, as --preset goes before every --set: the pairs after it
  // change its state further.
  const pairs = [...new URLSearchParams(location.search)];
  pairs.sort((a, b) => (b[0] === 'preset') - (a[0] === 'preset'));
  for (const [name, value] of pairs) {
    const error = setSetting(name, value);
    if (error) note(`Left out ${echo(name, true)}=${echo(value)}: ${error}`);
  }
}

let gui = null;
const params = {};
const controllers = [];

function readValue(setting) {
  const text = call('orvanel_get', setting.name);
  switch (setting.type) {
    case 'switch': return text === 'on';
    case 'choice': return text;
    case 'integer': case 'real': return Number(text);
    case 'color': {
      const [r, g, b] = text.split(',').map(Number);
      return { r, g, b };
    }
    default: return text;  // a triple or a point, edited as its text
  }
}

function writtenValue(setting, value) {
  switch (setting.type) {
    case 'switch': return value ? 'on' : 'off';
    case 'color': return [value.r, value.g, value.b].map((c) => +c.toFixed(4)).join(',');
    default: return String(value);
  }
}

function addControl(folder, setting) {
  switch (setting.type) {
    case 'choice': return folder.add(params, setting.name, setting.words);
    case 'color': return folder.addColor(params, setting.name);
    case 'integer': case 'real':
      if (setting.logarithmic) {
        // Factors need a range above zero.
        if (setting.min > 0) return new LogSlider(folder, params, setting.name, setting);
        console.error(`${setting.name}: a logarithmic slider needs a minimum above 0, not ${setting.min}`);
      }
      return keepTyped(folder.add(params, setting.name, setting.min, setting.max,
                                  setting.type === 'integer' ? 1 : (setting.max - setting.min) / 1000), setting);
    default: return folder.add(params, setting.name);
  }
}

// lil-gui snaps a number typed into a slider's box to the slider's step, a
// thousandth of the range (a typed 25 would become 25.02): the box keeps
// the value as typed, held to the range and whole for an integer, while the
// slider still moves by steps. This listener runs before lil-gui's own on
// the box, and stops it.
function keepTyped(controller, setting) {
  const box = controller.$input;
  box.addEventListener('input', (event) => {
    event.stopImmediatePropagation();
    const typed = parseFloat(box.value);
    if (Number.isNaN(typed)) return;
    const held = Math.min(Math.max(typed, setting.min), setting.max);
    controller.setValue(setting.type === 'integer' ? Math.round(held) : held);
  }, true);
  return controller;
}

// The desktop shows a light's settings only while the light is in use;
// so does the page, whatever changed the number of lights.
const lightFolders = [];
function showLightsInUse() {
  const inUse = Number(call('orvanel_get', 'lights'));
  lightFolders.forEach((folder, i) => folder.show(i < inUse));
}

function startPanel() {
  const settings = call('orvanel_settings');
  gui = new GUI({ container: document.getElementById('panel'), title: 'Lighting lab (F1 hides it)', width: 420 });
  // The sections come in the order the table first names them.
  const sections = {};
  for (const setting of settings) {
    const section = sections[setting.section] ||= gui.addFolder(setting.section).close();
    // Each light's settings in a folder of their own.
    const folder = setting.light < 0 ? section
      : lightFolders[setting.light] ||= section.addFolder(`Light ${setting.light + 1}`).close();
    params[setting.name] = readValue(setting);
    const controller = addControl(folder, setting);
    controller.domElement.dataset.setting = setting.name;
    const apply = (value) => {
      const error = setSetting(setting.name, writtenValue(setting, value));
      if (error) note(error);
      showLightsInUse();
    };
    // A slider or a box takes effect as it moves; a text field (a triple,
    // the probe's point) once its text is finished, with Enter or by
    // leaving it, and not at each key of a text typed half.
    controller.name(setting.label);
    if (setting.type === 'triple' || setting.type === 'point') controller.onFinishChange(apply);
    else controller.onChange(apply);
    controllers.push({ setting, controller });
  }
  showLightsInUse();
  if (sections.Explain) {
    startLessons(sections.Explain);
    startProbe(sections.Explain);
  }
  gui.add({ reset() { call('orvanel_reset'); refreshPanel(); } }, 'reset').name('Reset');
  // The keys change the same settings: the panel follows them.
  requestAnimationFrame(followTheProgram);
}

// ---- The panel follows the program ----
// The keys, a link, a lesson and Reset change the same settings as the
// panel does. The program counts every change (orvanel_version); once an
// animation frame the page reads the count and refreshes the panel only
// when it moved. A control being edited is left alone then, and refreshed
// once the focus has left it. The light's angle moves by itself while the
// light runs, with no change counted: its one control follows it at the
// pace of the desktop panel's readout.
let seenVersion = null;
const heldBack = new Set();  // controls left alone by the last refresh, being edited then
const kMovingAnglePeriod = 250;  // ms, as the desktop panel's readout
let movingAngleShownAt = 0;
window.orvanelPanelRefreshes = 0;  // for the page's tests: how often the whole panel was read again

function followTheProgram(now) {
  if (running) {
    if (call('orvanel_version') !== seenVersion) {
      refreshPanel();
    } else {
      for (const entry of heldBack) {
        if (!isBeingEdited(entry)) refreshControl(entry);
      }
    }
    if (!params.paused && now - movingAngleShownAt >= kMovingAnglePeriod) {
      movingAngleShownAt = now;
      controllers.filter(({ setting }) => setting.name === 'angle').forEach(refreshControl);
    }
  }
  requestAnimationFrame(followTheProgram);
}

const isBeingEdited = ({ controller }) =>
  document.activeElement !== null && controller.domElement.contains(document.activeElement);

function refreshControl(entry) {
  heldBack.delete(entry);
  if (isBeingEdited(entry)) {
    heldBack.add(entry);
    return;
  }
  params[entry.setting.name] = readValue(entry.setting);
  entry.controller.updateDisplay();
}

function refreshPanel() {
  seenVersion = call('orvanel_version');
  window.orvanelPanelRefreshes++;
  controllers.forEach(refreshControl);
  showLightsInUse();
  showProbeBlock();
}

// ---- Lessons ----
// The program's lessons in a list after the Explain folder's settings, as
// on the desktop: choosing one applies it as ?preset= does (every setting
// back to its start, then the lesson's), and its caption says what to look
// at.
function startLessons(folder) {
  const lessons = call('orvanel_presets');
  const kNone = '(choose one)';
  const chosen = { lesson: kNone };
  const caption = document.createElement('div');
  caption.id = 'lesson-caption';
  caption.setAttribute('aria-live', 'polite');
  caption.style.padding = '4px var(--padding, 4px)';
  const list = folder.add(chosen, 'lesson', [kNone, ...lessons.map((l) => l.name)]).name('Lesson');
  list.domElement.dataset.lessons = '';
  list.onChange((name) => {
    const lesson = lessons.find((l) => l.name === name);
    if (!lesson) return;
    const error = setSetting('preset', name);
    if (error) note(`${name}: ${error}`);
    caption.textContent = error ? '' : lesson.caption;
  });
  list.domElement.after(caption);
}

// ---- The probe on the page ----
// While the panel's Explain folder is open, a click on the picture places
// the probe at the pixel under the pointer, through the probe setting as
// --set probe=X,Y does; a click on the panel stays the panel's. The folder
// shows the probe's block, the lines the desktop prints: the program makes
// it again when the probe is placed or the paused state changes, which
// moves its change count, and the panel's refresh shows it.
let explainFolder = null;
let probeBlock = null;

function startProbe(folder) {
  explainFolder = folder;
  const hint = document.createElement('div');
  hint.textContent = 'While this folder is open, a click on the picture places the probe there.';
  hint.style.padding = '4px var(--padding, 4px)';
  probeBlock = document.createElement('pre');
  probeBlock.id = 'probe-block';
  probeBlock.setAttribute('role', 'region');
  probeBlock.setAttribute('aria-label', 'The probe\'s lighting equation');
  probeBlock.style.padding = '0 var(--padding, 4px) 4px';
  folder.$children.append(hint, probeBlock);
  canvas.addEventListener('click', (event) => {
    if (!running || explainFolder._closed || gui._closed || gui._hidden) return;
    const [x, y] = canvasPixel(event);
    const error = setSetting('probe', `${x},${y}`);
    if (error) note(error);
  });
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
function showProbeBlock() {
  if (!probeBlock) return;
  probeBlock.textContent = call('orvanel_get', 'probe') === 'off' ? '' : call('orvanel_probe_block');
}

// The address of the page in the current state.
function linkToTheState() {
  const query = call('orvanel_query');
  return location.origin + location.pathname + (query ? '?' + query : '');
}

// A link shown on the page and put on the clipboard.
async function showAndCopy(link) {
  document.getElementById('link').textContent = link;
  try {
    await navigator.clipboard.writeText(link);
  } catch (e) {
    // No clipboard (an insecure origin, say): the link stands on the page.
  }
}

document.getElementById('copy-link').addEventListener('click', () => showAndCopy(linkToTheState()));

// A shader in a link. Copy link with shader adds the editor's text to the
// state's link, in the address's fragment (#shader=…, which no server
// sees): deflated by the browser's CompressionStream and base64url-encoded.
// A page opened at such a link loads the text into its editor and applies
// it, once the editor is made; a fragment that does not decode to a text is
// named in a note, and the page keeps its own shader file.
const kShaderFragment = '#shader=';

async function streamedBytes(bytes, transform) {
  return new Uint8Array(await new Response(new Blob([bytes]).stream().pipeThrough(transform)).arrayBuffer());
}

async function encodeShader(text) {
  const bytes = await streamedBytes(new TextEncoder().encode(text), new CompressionStream('deflate-raw'));
  let binary = '';
  for (let at = 0; at < bytes.length; at += 0x8000) {
    binary += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
  }
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

// The text, or null when the code is no base64url, no deflated data or no
// UTF-8 text.
async function decodeShader(code) {
  if (!/^[A-Za-z0-9_-]+$/.test(code) || code.length % 4 === 1) return null;
  const base64 = code.replace(/-/g, '+').replace(/_/g, '/');
  const bytes = Uint8Array.from(atob(base64 + '='.repeat((4 - base64.length % 4) % 4)), (c) => c.charCodeAt(0));
  try {
    const inflated = await streamedBytes(bytes, new DecompressionStream('deflate-raw'));
    return new TextDecoder('utf-8', { fatal: true }).decode(inflated);
  } catch (e) {
    return null;  // not deflated data, cut short, or not UTF-8
  }
}

document.getElementById('copy-shader-link').addEventListener('click', async () => {
  if (!window.orvanelEditor) return;  // made after the first frame
  const code = await encodeShader(window.orvanelEditor.state.doc.toString());
  await showAndCopy(linkToTheState() + kShaderFragment + code);
});

async function applyLinkedShader() {
  if (!location.hash.startsWith(kShaderFragment)) return;
  const code = location.hash.slice(kShaderFragment.length);
  const text = await decodeShader(code);
  if (text === null) {
    note(`Left out the link's shader (${echo(code)}): it does not decode to a text; ` +
         `drawing with the page's own ${shaderFile}.`);
    return;
  }
  setEditorText(text);
  editorStatus.textContent = 'The link\'s shader, applied.';
  applyEditorText();
}

// The editor's text over the shader file, reloaded: Ctrl+Enter in the
// editor, and F5 on the canvas (the desktop's F5 reloads the file).
function applyEditorText() {
  if (!running) {
    errors.className = '';
    errors.textContent = 'The program is stopped: Start again, then apply the text.';
    return;
  }
  applying = true;
  const result = call('orvanel_apply_shader', window.orvanelEditor.state.doc.toString());
  applying = false;
  errors.className = result.ok ? 'ok' : '';
  // The errors at the file's lines first, then the compiler's own log.
  errors.textContent = result.ok ? `Shaders loaded ${new Date().toLocaleTimeString()}`
    : [...result.fileLines, '', result.messages.trimEnd()].join('\n').trimStart();
  markErrors(result.fileLines);
}

// Each error at a line of the shader file, "DurEdodu.glsl:201: error: ...",
// marks that line of the editor with its message (the text applied is the
// editor's, line for line). An error the program could place at no line of
// this file is in the list only.
function markErrors(fileLines) {
  const view = window.orvanelEditor;
  const doc = view.state.doc;
  const diagnostics = [];
  for (const fileLine of fileLines) {
    const m = fileLine.match(/^(.*?):(\d+): (.*)$/s);
    if (!m || m[1] !== shaderFile || Number(m[2]) < 1 || Number(m[2]) > doc.lines) continue;
    const line = doc.line(Number(m[2]));
    diagnostics.push({ from: line.from, to: line.to, severity: 'error', message: m[3] });
  }
  view.dispatch(setDiagnostics(view.state, diagnostics));
}

// The editor's marks as [line, message], for the page's tests.
window.orvanelMarks = () => {
  const marks = [];
  const state = window.orvanelEditor.state;
  forEachDiagnostic(state, (d, from) => marks.push([state.doc.lineAt(from).number, d.message]));
  return marks;
};

// The editor's whole text replaced by another.
function setEditorText(text) {
  const view = window.orvanelEditor;
  view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: text } });
}

// The shader file's name, and its text as the site ships it, read before
// any text of the editor's is written over it.
let shaderFile = '';
let shippedText = '';

function startEditor() {
  shaderFile = call('orvanel_shader_file');
  shippedText = Module.FS.readFile(shaderFile, { encoding: 'utf8' });
  window.orvanelEditor = new EditorView({
    doc: shippedText,
    parent: document.getElementById('editor'),
    // Ctrl+Enter applies the text, and so does F5, as on the canvas: the
    // browser would load the page again, and the edit would be lost.
    extensions: [keymap.of([{ key: 'Ctrl-Enter', run: () => { applyEditorText(); return true; } },
                            { key: 'F5', run: () => { applyEditorText(); return true; } }]),
                 editorExtensions],
  });
}

// The buttons beside the editor: Apply as Ctrl+Enter; Revert to the shipped
// text, applied; Open a local file's text into the editor, to be applied
// when asked; Save the editor's text as a download under the file's name.
const openInput = document.getElementById('open-input');
const editorStatus = document.getElementById('editor-status');
document.getElementById('apply').addEventListener('click', () => applyEditorText());
document.getElementById('revert').addEventListener('click', () => {
  setEditorText(shippedText);
  editorStatus.textContent = `Reverted to the shipped ${shaderFile}.`;
  applyEditorText();
});
document.getElementById('open').addEventListener('click', () => openInput.click());
openInput.addEventListener('change', async () => {
  const [file] = openInput.files;
  if (!file) return;
  try {
    setEditorText(await file.text());
    editorStatus.textContent = `Opened ${file.name}: Apply uses it.`;
  } catch (e) {
    editorStatus.textContent = `Could not read ${file.name}: ${e.message}`;
  }
  openInput.value = '';  // the same file can be opened again
});
document.getElementById('save-text').addEventListener('click', () => {
  const name = shaderFile.split('/').pop();
  const url = URL.createObjectURL(new Blob([window.orvanelEditor.state.doc.toString()], { type: 'text/plain' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.click();
  // The download reads the address after this task; a minute is ample.
  setTimeout(() => URL.revokeObjectURL(url), 60000);
  editorStatus.textContent = `Saved the text as ${name} (in the browser's downloads).`;
});

// The drawing buffer follows the canvas's box: its CSS size times
// devicePixelRatio, when the box changes and when the ratio does (a zoom,
// a move to another screen). (devicePixelContentBoxSize would be exact, but
// Chromium's device emulation reports it in CSS pixels.) emscripten's
// Browser.setCanvasSize sets it, and its GLFW then calls the program's
// framebuffer-size callback, as a resize of the desktop's window does: the
// viewport and the projection follow, and the spheres stay whole and round.
// (glfwSetWindowSize would ask for full screen for a size equal to the
// screen's.)
function followTheBox() {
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

// The key buttons and the panel work while the program runs.
function enableControls(enabled) {
  keyButtons.forEach((button) => { button.disabled = !enabled; });
  if (gui) gui.controllersRecursive().forEach((controller) => controller.enable(enabled));
}

// A button presses its key as the keyboard does on the canvas.
for (const button of keyButtons) {
  button.addEventListener('click', () => {
    const error = call('orvanel_press_key', button.dataset.key);
    if (error) note(`${button.dataset.key}: ${error}`);
  });
}

// F12 and Save picture: the frame just drawn, as the page shows it (over the
// canvas's black, where the program clears to transparent), downloaded as
// orvanel-YYYYMMDD-HHMMSS.png of the local time, the desktop's name for it.
// The program calls this right after drawing, while the canvas still holds
// the frame: the copy is taken now, its PNG made later.
function savePicture() {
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
    const url = URL.createObjectURL(png);
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.click();
    // The download reads the address after this task; a minute is ample.
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    status.textContent = `Saved ${name} (in the browser's downloads)`;
  }, 'image/png');
}

// After Escape the same program from its start, in the same context: the
// module stays loaded and its context alive, so there is no need to load
// the page again. The address applies again, as at the first start.
startAgain.addEventListener('click', () => {
  call('orvanel_start_again');
  running = true;
  window.orvanelStopped = false;
  shownNotes.length = 0;
  moreNotes = 0;
  notes.textContent = '';
  applyQuery();
  refreshPanel();
  enableControls(true);
  startAgain.hidden = true;
  status.textContent = 'Started again: the program runs from its start.';
  canvas.focus();
});
