// The page around Orvanel's canvas: the start-up report and key guide, the
// lil-gui panel over the lab's settings table (read from the program, so
// that one table drives both panels), the shader editor that applies its
// text through the live-shader reload, and links that carry a state.
import GUI from 'lil-gui';
import { EditorView, basicSetup } from 'codemirror';
import { keymap } from '@codemirror/view';
import { cpp } from '@codemirror/lang-cpp';

const canvas = document.getElementById('canvas');
const report = document.getElementById('report');
const notes = document.getElementById('notes');
const errors = document.getElementById('errors');
const status = document.getElementById('status');
let errorLines = null;  // collects standard error while the editor's text is applied

function note(text) {
  notes.textContent += text + '\n';
}

window.Module = {
  canvas,
  print(text) {
    console.log(text);
    report.textContent += text + '\n';
  },
  printErr(text) {
    if (errorLines) {
      errorLines.push(text);
      console.warn(text);
    } else {
      console.error(text);
    }
  },
  orvanelStarted() {
    keysOnlyOnTheCanvas();
    applyQuery();
    startPanel();
    startEditor();
    canvas.focus();
    window.orvanelReady = true;
  },
  orvanelFirstFrame() {
    window.orvanelFirstFrameAt = performance.now();  // since the navigation began
  },
  orvanelStopped() {
    status.textContent = 'Stopped: Escape ended the program. Reload the page to start it again.';
    window.orvanelStopped = true;
  },
  orvanelShowPanel(shown) {
    if (gui) gui.show(shown !== 0);
  },
};

const call = (name, ...args) =>
  Module.ccall(name, name === 'orvanel_apply_shader' ? 'number' : 'string',
               args.map(() => 'string'), args);

// emscripten's GLFW listens for keys on the whole window; the program's keys
// belong to the canvas, and the editor's and the panel's to them.
function keysOnlyOnTheCanvas() {
  for (const [type, handler] of [['keydown', GLFW.onKeydown], ['keypress', GLFW.onKeyPress],
                                 ['keyup', GLFW.onKeyup]]) {
    window.removeEventListener(type, handler, true);
    canvas.addEventListener(type, handler, true);
  }
  // F1, F5 and F12 are the program's while the canvas has focus.
  canvas.addEventListener('keydown', (event) => {
    if (event.key === 'F1' || event.key === 'F5' || event.key === 'F12') event.preventDefault();
  });
}

// NAME=VALUE pairs of the address, checked as --set checks them; a bad one
// is reported on the page and left out.
function applyQuery() {
  for (const [name, value] of new URLSearchParams(location.search)) {
    const error = call('orvanel_set', `${name}=${value}`);
    if (error) note(`Left out ${name}=${value}: ${error}`);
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
    default: return text;  // a triple, edited as its text
  }
}

function writtenValue(setting, value) {
  switch (setting.type) {
    case 'switch': return value ? 'on' : 'off';
    case 'color': return [value.r, value.g, value.b].map((c) => +c.toFixed(4)).join(',');
    default: return String(value);
  }
}

function startPanel() {
  const settings = JSON.parse(call('orvanel_settings'));
  gui = new GUI({ container: document.getElementById('panel'), title: 'Lighting lab (F1 hides it)', width: 420 });
  const folders = {};
  for (const setting of settings) {
    const section = folders[setting.section] ||= gui.addFolder(setting.section).close();
    // Each light's settings in a folder of their own.
    const folder = setting.light < 0 ? section
      : folders[`light${setting.light}`] ||= section.addFolder(`Light ${setting.light + 1}`).close();
    params[setting.name] = readValue(setting);
    let controller;
    if (setting.type === 'choice') {
      controller = folder.add(params, setting.name, setting.words);
    } else if (setting.type === 'color') {
      controller = folder.addColor(params, setting.name);
    } else if (setting.type === 'integer' || setting.type === 'real') {
      controller = folder.add(params, setting.name, setting.min, setting.max,
                              setting.type === 'integer' ? 1 : (setting.max - setting.min) / 1000);
    } else {
      controller = folder.add(params, setting.name);
    }
    controller.domElement.dataset.setting = setting.name;
    controller.name(setting.label).onChange((value) => {
      const error = call('orvanel_set', `${setting.name}=${writtenValue(setting, value)}`);
      if (error) note(error);
    });
    controllers.push({ setting, controller });
  }
  gui.add({ reset() { call('orvanel_reset'); } }, 'reset').name('Reset');
  // The keys change the same settings: the panel follows them.
  setInterval(() => {
    for (const { setting, controller } of controllers) {
      if (document.activeElement && controller.domElement.contains(document.activeElement)) continue;
      params[setting.name] = readValue(setting);
      controller.updateDisplay();
    }
  }, 250);
}

document.getElementById('copy-link').addEventListener('click', async () => {
  const query = call('orvanel_query');
  const link = location.origin + location.pathname + (query ? '?' + query : '');
  document.getElementById('link').textContent = link;
  try {
    await navigator.clipboard.writeText(link);
  } catch (e) {
    // No clipboard (an insecure origin, say): the link stands on the page.
  }
});

function startEditor() {
  const file = Module.FS.readFile('/DurEdodu.glsl', { encoding: 'utf8' });
  const apply = (view) => {
    errorLines = [];
    const ok = call('orvanel_apply_shader', view.state.doc.toString());
    const lines = errorLines;
    errorLines = null;
    errors.className = ok ? 'ok' : '';
    errors.textContent = ok ? `Shaders loaded ${new Date().toLocaleTimeString()}` : lines.join('\n');
    return true;
  };
  window.orvanelEditor = new EditorView({
    doc: file,
    parent: document.getElementById('editor'),
    extensions: [keymap.of([{ key: 'Ctrl-Enter', run: apply }]), basicSetup, cpp()],
  });
}
