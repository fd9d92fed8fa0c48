// The lil-gui panel over the lab's settings table, read from the program so
// that one table drives both panels: a control for each setting, in its
// section's folder (a light's in a folder of its own), the lessons and the
// probe in the Explain folder, and Reset.
import { startLessons } from './lessons.js';
import { startProbe } from './probe.js';
import { call, page, setSetting } from './program.js';

export const params = {};
export const controllers = [];  // { setting, controller }, in table order
let LogSlider;

export function readValue(setting) {
  const text = call('orvanel_get', setting.name);
  switch (setting.type) {
    case 'switch': return text === setting.words[1];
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
    case 'switch': return setting.words[value ? 1 : 0];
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

// Why a field's value was refused, beside the field, until a value takes.
function sayBeside(controller, error) {
  let why = controller.domElement.nextElementSibling;
  if (!why?.classList.contains('refused')) {
    if (!error) return;
    why = document.createElement('div');
    why.className = 'refused';
    why.setAttribute('role', 'alert');
    why.style.cssText = 'color: #f77; padding: 0 var(--padding, 4px) 4px;';
    controller.domElement.after(why);
  }
  why.textContent = error ? `Not taken: ${error}` : '';
  why.hidden = !error;
}

// The probe's arrows in their colours, as the desktop's panel names them.
function arrowsLegend() {
  const legend = document.createElement('div');
  legend.id = 'arrows-legend';
  legend.style.padding = '4px var(--padding, 4px)';
  const key = (color, text) => {
    const span = document.createElement('span');
    span.style.color = color;
    span.textContent = text;
    return span;
  };
  legend.append('Arrows: ', key('rgb(77, 255, 77)', 'N normal'), ', ', key('rgb(102, 179, 255)', 'V viewer'), ', ',
                key('rgb(255, 230, 51)', 'R reflected (H halfway)'), ', L in its light\'s colour.');
  return legend;
}

// The desktop shows a light's settings only while the light is in use;
// so does the page, whatever changed the number of lights.
const lightFolders = [];
export function showLightsInUse() {
  const inUse = Number(call('orvanel_get', 'lights'));
  lightFolders.forEach((folder, i) => folder.show(i < inUse));
}

// What a setting's label leaves unsaid, in a line beneath its control: a
// phone shows no tooltip.
function helpLine(text) {
  const help = document.createElement('div');
  help.className = 'help';
  help.style.cssText = 'opacity: 0.75; padding: 0 var(--padding, 4px) 4px;';
  help.textContent = text;
  return help;
}

// Makes the panel with the page's tools (PageTools.js), Reset last.
export function startPanel(tools, reset) {
  LogSlider = tools.LogSlider;
  const settings = call('orvanel_settings');
  const gui = page.gui = new tools.GUI({ container: document.getElementById('panel'),
                                         title: 'Lighting lab (F1 hides it)', width: 420 });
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
      sayBeside(controller, error);
      if (error) {
        // The field shows what the program holds, not the text it refused.
        params[setting.name] = readValue(setting);
        controller.updateDisplay();
      }
      showLightsInUse();
    };
    // A slider or a box takes effect as it moves; a text field (a triple,
    // the probe's point) once its text is finished, with Enter or by
    // leaving it, and not at each key of a text typed half.
    controller.name(setting.label);
    if (setting.help) controller.domElement.after(helpLine(setting.help));
    if (setting.type === 'triple' || setting.type === 'point') controller.onFinishChange(apply);
    else controller.onChange(apply);
    controllers.push({ setting, controller });
  }
  showLightsInUse();
  if (sections.Explain) {
    startLessons(sections.Explain);
    startProbe(sections.Explain);
    sections.Explain.$children.append(arrowsLegend());
  }
  gui.add({ reset }, 'reset').name('Reset');
}

// The panel works while the program runs.
export function enablePanel(enabled) {
  if (page.gui) page.gui.controllersRecursive().forEach((controller) => controller.enable(enabled));
}
