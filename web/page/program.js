// The program as the page's modules reach it: the canvas it draws in, the
// state the page keeps of it (running from its start to Escape, and again
// after Start again; the panel once made; a reload being applied), and its
// functions, which embind puts on Module under their own names.
import { controlCharacter, echo } from './notes.js';

export const canvas = document.getElementById('canvas');
export const status = document.getElementById('status');
export const page = {
  running: false,
  gui: null,      // the lil-gui panel, made after the first frame
  applying: false,  // while the editor's text is applied
};

// Calls a function of the program's by its name: its answer as embind gives
// it (a text, a number, the program's own table as objects, or nothing). A
// name the program has not, or the wrong number of arguments, throws.
export const call = (name, ...args) => Module[name](...args);

// Sets a setting by its name and its value's text: "" when it took, else why
// not. Neither may hold a control character, which no setting takes.
export function setSetting(name, value) {
  if (controlCharacter.test(name)) return 'a control character in the name';
  if (controlCharacter.test(value)) return `a control character in the value of ${echo(name, true)}`;
  return call('orvanel_set', name, value);
}
