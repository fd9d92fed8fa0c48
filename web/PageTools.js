// What the page makes after its first frame: the lil-gui panel's packages
// and its logarithmic slider, and the CodeMirror editor's, with the
// editor's extensions. page.js loads this module when it makes them: the
// served page fetches it then, as a module of its own; the single file
// holds it, bundled as a script that leaves its exports in
// window.orvanelPageTools, as an inert text that page.js runs only then.
import { EditorState } from '@codemirror/state';
import { crosshairCursor, drawSelection, dropCursor, highlightActiveLine, highlightActiveLineGutter,
         highlightSpecialChars, keymap, lineNumbers, rectangularSelection } from '@codemirror/view';
import { bracketMatching, defaultHighlightStyle, foldGutter, foldKeymap, indentOnInput,
         syntaxHighlighting } from '@codemirror/language';
import { defaultKeymap, history, historyKeymap } from '@codemirror/commands';
import { highlightSelectionMatches, searchKeymap } from '@codemirror/search';
import { closeBrackets, closeBracketsKeymap } from '@codemirror/autocomplete';
import { lintGutter, lintKeymap } from '@codemirror/lint';
import { StreamLanguage } from '@codemirror/language';
import { shader } from '@codemirror/legacy-modes/mode/clike';

export { default as GUI } from 'lil-gui';
export { LogSlider } from './LogSlider.js';
export { EditorView } from '@codemirror/view';
export { forEachDiagnostic, setDiagnostics } from '@codemirror/lint';
export { keymap };

// CodeMirror's basic setup without its completion, which has nothing to
// offer in a shader file; GLSL, the shader file's language (the legacy
// mode is a small tokenizer: a full C++ grammar weighs seven times as much);
// and the lint gutter where the errors are marked.
export const editorExtensions = [
  lineNumbers(),
  highlightActiveLineGutter(),
  highlightSpecialChars(),
  history(),
  foldGutter(),
  drawSelection(),
  dropCursor(),
  EditorState.allowMultipleSelections.of(true),
  indentOnInput(),
  syntaxHighlighting(defaultHighlightStyle, { fallback: true }),
  bracketMatching(),
  closeBrackets(),
  rectangularSelection(),
  crosshairCursor(),
  highlightActiveLine(),
  highlightSelectionMatches(),
  keymap.of([...closeBracketsKeymap, ...defaultKeymap, ...searchKeymap, ...historyKeymap, ...foldKeymap,
             ...lintKeymap]),
  StreamLanguage.define(shader),
  lintGutter(),
];
