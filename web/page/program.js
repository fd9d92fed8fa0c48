// The program as the page's modules reach it: the canvas it draws in, the
// state the page keeps of it (running from its start to Escape, and again
// after Start again; the panel once made), and its
// functions, which embind puts on Module under their own names.
import { controlCharacter, echo } from './notes.js';

export const canvas = document.getElementById('canvas');
export const status = document.getElementById('status');
export const page = {
  running: false,
  gui: null,      // the lil-gui panel, made after the first frame
};

// Calls a function of the program's by its name with its texts: its answer
// as embind gives it (a text, a number, the program's own table as objects,
// or nothing); null when the program's heap has no room for the texts. A
// name the program has not, or the wrong number of texts, throws.
export const call = (name, ...texts) => (heapHolds(texts) ? Module[name](...texts) : null);

// Whether the heap has room for the texts as embind copies them in, each
// its UTF-8 bytes after a 4-byte count and before a NUL. embind's copy does
// not look at what malloc gave: a text it found no room for would be
// written over the heap's start. The same allocations, freed at once, leave
// the heap as it was, so that embind's, which follow, find the same room.
function heapHolds(texts) {
  const held = [];
  try {
    for (const text of texts) {
      const at = Module._malloc(4 + Module.lengthBytesUTF8(text) + 1);
      if (!at) return false;
      held.push(at);
    }
    return true;
  } finally {
    held.forEach((at) => Module._free(at));
  }
}

// Why a pair cannot reach the program, or "": neither its name nor its value
// may hold a control character, which no setting takes.
export function unfitPair(name, value) {
  if (controlCharacter.test(name)) return 'a control character in the name';
  if (controlCharacter.test(value)) return `a control character in the value of ${echo(name, true)}`;
  return '';
}

// Sets a setting by its name and its value's text, or starts the lesson
// that "preset" names: "" when it took, else why not.
export const kTooLong = 'too long for the page\'s memory';
export function setSetting(name, value) {
  const unfit = unfitPair(name, value);
  if (unfit) return unfit;
  const error = call('orvanel_set', name, value);
  return error === null ? kTooLong : error;
}
