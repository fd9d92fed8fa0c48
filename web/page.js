// The page around Orvanel's canvas: the start-up report and key guide, the
// lil-gui panel over the lab's settings table (read from the program, so
// that one table drives both panels), the shader editor that applies its
// text through the live-shader reload, and links that carry a state.
import GUI, { Controller } from 'lil-gui';
import { EditorView, basicSetup } from 'codemirror';
import { keymap } from '@codemirror/view';
import { cpp } from '@codemirror/lang-cpp';

const canvas = document.getElementById('canvas');
const report = document.getElementById('report');
const notes = document.getElementById('notes');
const errors = document.getElementById('errors');
const status = document.getElementById('status');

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

// Calls a function of the program's. Each text argument reaches it in the
// heap, as its UTF-8 bytes and their count: ccall's own strings go on the
// program's small stack, which a long text overruns. What it gives back is
// text too, kept by the program until its next call. Null when the heap has
// no room for the arguments.
function call(name, ...texts) {
  const args = [];
  const held = [];
  try {
    for (const text of texts) {
      const size = Module.lengthBytesUTF8(text);
      const at = Module._malloc(size + 1);
      if (!at) return null;
      held.push(at);
      Module.stringToUTF8(text, at, size + 1);
      args.push(at, size);
    }
    return Module.UTF8ToString(Module[`_${name}`](...args));
  } finally {
    held.forEach((at) => Module._free(at));
  }
}
window.orvanelCall = call;  // for the page's tests, which reach the program as the page does

// Sets a setting by its name and its value's text: "" when it took, else why
// not. Neither may hold a control character, which no setting takes, and a
// NUL among them would end the text for a C string.
function setSetting(name, value) {
  if (controlCharacter.test(name)) return 'a control character in the name';
  if (controlCharacter.test(value)) return `a control character in the value of ${echo(name, true)}`;
  const error = call('orvanel_set', name, value);
  return error === null ? 'too long for the page\'s memory' : error;
}
let applying = false;  // while the editor's text is applied

// emscripten's GLFW listens for keys on the whole window; the program's keys
// belong to the canvas, and the editor's and the panel's to them.
function keysOnlyOnTheCanvas() {
  for (const [type, handler] of [['keydown', GLFW.onKeydown], ['keypress', GLFW.onKeyPress],
                                 ['keyup', GLFW.onKeyup]]) {
    window.removeEventListener(type, handler, true);
    canvas.addEventListener(type, handler, true);
  }
  // The program's function keys (F1, F5, F12 in its key table) are its own
  // while the canvas has focus, not the browser's.
  const functionKeys = JSON.parse(call('orvanel_keys')).map((k) => k.name).filter((n) => /^F[0-9]+$/.test(n));
  canvas.addEventListener('keydown', (event) => {
    if (functionKeys.includes(event.key)) event.preventDefault();
  });
}

// NAME=VALUE pairs of the address, checked as --set checks them; a bad one
// is reported on the page and left out.
function applyQuery() {
  for (const [name, value] of new URLSearchParams(location.search)) {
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

// lil-gui's sliders are linear. A setting that the table marks logarithmic
// gets this one, as on the desktop: the slider's position is the value's
// logarithm, so that equal moves multiply the value by equal factors and
// the small values keep as much of the slider as the large ones. The number
// box shows and takes the value itself. Dressed in lil-gui's own classes.
class LogSlider extends Controller {
  constructor(parent, object, property, setting) {
    super(parent, object, property, 'lil-number');
    const { min, max } = setting;
    this.span = [min, max];
    this.whole = setting.type === 'integer';
    this.domElement.classList.add('lil-has-slider');
    this.$slider = document.createElement('div');
    this.$slider.className = 'lil-slider';
    this.$slider.style.touchAction = 'none';  // a finger drags it instead of scrolling the page
    this.$fill = document.createElement('div');
    this.$fill.className = 'lil-fill';
    this.$slider.append(this.$fill);
    this.$input = document.createElement('input');
    this.$input.type = 'text';
    this.$input.setAttribute('aria-labelledby', this.$name.id);
    this.$widget.append(this.$slider, this.$input);
    this.$disable = this.$input;

    // Three decimals, as the desktop's slider rounds to its format's.
    const fromX = (x) => {
      const box = this.$slider.getBoundingClientRect();
      const t = Math.min(Math.max((x - box.left) / box.width, 0), 1);
      this.setValue(this.held(Number((min * (max / min) ** t).toFixed(3))));
    };
    this.$slider.addEventListener('pointerdown', (e) => {
      this.$slider.setPointerCapture(e.pointerId);
      fromX(e.clientX);
    });
    this.$slider.addEventListener('pointermove', (e) => {
      if (this.$slider.hasPointerCapture(e.pointerId)) fromX(e.clientX);
    });
    this.$slider.addEventListener('gotpointercapture', () => this.$slider.classList.add('lil-active'));
    this.$slider.addEventListener('lostpointercapture', () => this.$slider.classList.remove('lil-active'));
    this.$input.addEventListener('keydown', (e) => {
      if (e.key === 'Enter') this.$input.blur();
    });
    this.$input.addEventListener('change', () => {
      const typed = Number(this.$input.value);
      if (this.$input.value.trim() !== '' && Number.isFinite(typed)) this.setValue(this.held(typed));
      else this.updateDisplay();
    });
    this.updateDisplay();
  }

  // The value in the setting's range, and whole for an integer.
  held(value) {
    const [min, max] = this.span;
    const inRange = Math.min(Math.max(value, min), max);
    return this.whole ? Math.round(inRange) : inRange;
  }

  updateDisplay() {
    const [min, max] = this.span;
    const value = this.getValue();
    this.$fill.style.width = `${100 * Math.log(this.held(value) / min) / Math.log(max / min)}%`;
    // The value as the program holds it may be a float's double: six
    // digits show what was set without the float's tail.
    if (document.activeElement !== this.$input) this.$input.value = String(Number(value.toPrecision(6)));
    return this;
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
      return folder.add(params, setting.name, setting.min, setting.max,
                        setting.type === 'integer' ? 1 : (setting.max - setting.min) / 1000);
    default: return folder.add(params, setting.name);
  }
}

// The desktop shows a light's settings only while the light is in use;
// so does the page, whatever changed the number of lights.
const lightFolders = [];
function showLightsInUse() {
  const inUse = Number(call('orvanel_get', 'lights'));
  lightFolders.forEach((folder, i) => folder.show(i < inUse));
}

function startPanel() {
  const settings = JSON.parse(call('orvanel_settings'));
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
  gui.add({ reset() { call('orvanel_reset'); refreshPanel(); } }, 'reset').name('Reset');
  // The keys change the same settings: the panel follows them.
  setInterval(refreshPanel, 250);
}

function refreshPanel() {
  for (const { setting, controller } of controllers) {
    if (document.activeElement && controller.domElement.contains(document.activeElement)) continue;
    params[setting.name] = readValue(setting);
    controller.updateDisplay();
  }
  showLightsInUse();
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
  const file = Module.FS.readFile(call('orvanel_shader_file'), { encoding: 'utf8' });
  const apply = (view) => {
    applying = true;
    const answer = call('orvanel_apply_shader', view.state.doc.toString());
    applying = false;
    const result = answer !== null ? JSON.parse(answer) : {
      ok: false, fileLines: [],
      messages: 'The text does not fit in the page\'s memory; not applied, still drawing with the shaders loaded before.',
    };
    errors.className = result.ok ? 'ok' : '';
    // The errors at the file's lines first, then the compiler's own log.
    errors.textContent = result.ok ? `Shaders loaded ${new Date().toLocaleTimeString()}`
      : [...result.fileLines, '', result.messages.trimEnd()].join('\n').trimStart();
    return true;
  };
  window.orvanelEditor = new EditorView({
    doc: file,
    parent: document.getElementById('editor'),
    extensions: [keymap.of([{ key: 'Ctrl-Enter', run: apply }]), basicSetup, cpp()],
  });
}
