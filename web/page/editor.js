// The shader editor, made after the first frame with the page's tools: its
// text applied over the shader file through the live-shader reload (Apply,
// Ctrl+Enter, and F5 as on the canvas), its errors marked at their lines;
// a local file opened into it, its text saved as a download, and the
// shipped text brought back.
import { download } from './download.js';
import { call, page } from './program.js';

const errors = document.getElementById('errors');
export const editorStatus = document.getElementById('editor-status');
let setDiagnostics, forEachDiagnostic;

// The editor's text over the shader file, reloaded: Ctrl+Enter in the
// editor, and F5 on the canvas (the desktop's F5 reloads the file). True
// when the program took it.
export function applyEditorText() {
  if (!page.running) {
    errors.className = '';
    errors.textContent = 'The program is stopped: Start again, then apply the text.';
    return false;
  }
  const answer = call('orvanel_apply_shader', window.orvanelEditor.state.doc.toString());
  const result = answer ?? {
    ok: false, fileLines: [], fileLineCount: 0,
    messages: 'The text does not fit in the page\'s memory; not applied, still drawing with the shaders loaded before.',
  };
  // The console keeps the reload's messages, as one warning.
  if (result.messages) console.warn(result.messages.trimEnd());
  errors.className = result.ok ? 'ok' : '';
  // The errors at the file's lines first, then the compiler's own log.
  errors.textContent = result.ok ? `Shaders loaded ${new Date().toLocaleTimeString()}`
    : [...listed(result.fileLines, result.fileLineCount), '', shortLog(result.messages.trimEnd())].join('\n').trimStart();
  markErrors(result.fileLines);
  return result.ok;
}

// A text of thousands of errors is read by no one whole, and a page that
// laid it all out would stand still for seconds: the list shows the first
// kListed of the file's lines (of the first thousands that the program
// sends) and the log its first kLogChars characters,
// each saying how much more there is (the browser's console has the log
// whole); the editor marks the first kMarked.
const kListed = 200;
const kLogChars = 20000;
const kMarked = 1000;
function listed(fileLines, count) {
  const shown = fileLines.slice(0, kListed);
  if (count > shown.length) shown.push(`… and ${count - shown.length} more errors at the file's lines`);
  return shown;
}
function shortLog(log) {
  if (log.length <= kLogChars) return log;
  const cut = log.lastIndexOf('\n', kLogChars);
  const head = log.slice(0, cut > 0 ? cut : kLogChars);
  // The last line is the program's own, on what it draws with now.
  const last = log.slice(log.lastIndexOf('\n') + 1);
  return `${head}\n… and ${log.length - head.length - last.length} more characters of the log ` +
         `(in the browser's console)\n${last}`;
}

// Each error at a line of the shader file, "DurEdodu.glsl:201: error: ...",
// marks that line of the editor with its message (the text applied is the
// editor's, line for line). An error the program could place at no line of
// this file is in the list only. One error that both programs hold comes
// back from each: it is marked once.
function markErrors(fileLines) {
  const view = window.orvanelEditor;
  const doc = view.state.doc;
  const diagnostics = [];
  const seen = new Set();
  for (const fileLine of fileLines) {
    if (diagnostics.length === kMarked) break;
    const m = fileLine.match(/^(.*?):(\d+): (.*)$/s);
    if (!m || m[1] !== shaderFile || Number(m[2]) < 1 || Number(m[2]) > doc.lines || seen.has(fileLine)) continue;
    seen.add(fileLine);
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
export function setEditorText(text) {
  const view = window.orvanelEditor;
  view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: text } });
}

// The shader file's name, and its text as the site ships it, read before
// any text of the editor's is written over it.
export let shaderFile = '';
let shippedText = '';

// The editor's text last kept somewhere other than the editor: the shipped
// file's (which Revert brings back), a file's opened or saved, or a link's. Closing the page with
// another text in the editor would lose it: the browser asks first.
let keptText = '';
export function keepText(text) {
  keptText = text;
}
addEventListener('beforeunload', (event) => {
  const text = window.orvanelEditor?.state.doc.toString();
  if (text !== undefined && text !== keptText && text !== shippedText) event.preventDefault();
});

// Makes the editor with the page's tools (PageTools.js).
export function startEditor(tools) {
  ({ setDiagnostics, forEachDiagnostic } = tools);
  shaderFile = call('orvanel_shader_file');
  shippedText = keptText = Module.FS.readFile(shaderFile, { encoding: 'utf8' });
  window.orvanelEditor = new tools.EditorView({
    doc: shippedText,
    parent: document.getElementById('editor'),
    // Ctrl+Enter applies the text, and so does F5, as on the canvas: the
    // browser would load the page again, and the edit would be lost.
    extensions: [tools.keymap.of([{ key: 'Ctrl-Enter', run: () => { applyEditorText(); return true; } },
                                  { key: 'F5', run: () => { applyEditorText(); return true; } }]),
                 tools.editorExtensions],
  });
}

// The buttons beside the editor: Apply as Ctrl+Enter; Revert to the shipped
// text, applied; Open a local file's text into the editor, to be applied
// when asked; Save the editor's text as a download under the file's name.
const openInput = document.getElementById('open-input');
document.getElementById('apply').addEventListener('click', () => applyEditorText());
document.getElementById('revert').addEventListener('click', () => {
  if (!window.orvanelEditor) return;  // made after the first frame
  setEditorText(shippedText);
  editorStatus.textContent = `Reverted to the shipped ${shaderFile}.`;
  applyEditorText();
});
document.getElementById('open').addEventListener('click', () => openInput.click());
openInput.addEventListener('change', async () => {
  const [file] = openInput.files;
  if (!file) return;
  try {
    setEditorText(keptText = await file.text());
    editorStatus.textContent = `Opened ${file.name}: Apply uses it.`;
  } catch (e) {
    editorStatus.textContent = `Could not read ${file.name}: ${e.message}`;
  }
  openInput.value = '';  // the same file can be opened again
});
document.getElementById('save-text').addEventListener('click', () => {
  if (!window.orvanelEditor) return;
  const name = shaderFile.split('/').pop();
  keptText = window.orvanelEditor.state.doc.toString();
  download(new Blob([keptText], { type: 'text/plain' }), name);
  editorStatus.textContent = `Saved the text as ${name} (in the browser's downloads).`;
});

