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
// editor, and F5 on the canvas (the desktop's F5 reloads the file).
export function applyEditorText() {
  if (!page.running) {
    errors.className = '';
    errors.textContent = 'The program is stopped: Start again, then apply the text.';
    return;
  }
  page.applying = true;
  const answer = call('orvanel_apply_shader', window.orvanelEditor.state.doc.toString());
  page.applying = false;
  const result = answer ?? {
    ok: false, fileLines: [],
    messages: 'The text does not fit in the page\'s memory; not applied, still drawing with the shaders loaded before.',
  };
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
export function setEditorText(text) {
  const view = window.orvanelEditor;
  view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: text } });
}

// The shader file's name, and its text as the site ships it, read before
// any text of the editor's is written over it.
export let shaderFile = '';
let shippedText = '';

// Makes the editor with the page's tools (PageTools.js).
export function startEditor(tools) {
  ({ setDiagnostics, forEachDiagnostic } = tools);
  shaderFile = call('orvanel_shader_file');
  shippedText = Module.FS.readFile(shaderFile, { encoding: 'utf8' });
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
  download(new Blob([window.orvanelEditor.state.doc.toString()], { type: 'text/plain' }), name);
  editorStatus.textContent = `Saved the text as ${name} (in the browser's downloads).`;
});

