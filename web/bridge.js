// The page's one way into the program: every exported function is named
// here once, with the number of texts it takes and what it gives back, and
// every call goes through call().
//
// A text argument reaches the program in the heap, as its UTF-8 bytes and
// their count: ccall's own strings go on the program's small stack, which a
// long text overruns, and a count lets a text hold any byte. A text given
// back is the program's reply buffer, which its next call overwrites: it is
// copied into a JavaScript string before call() returns.

// [what it gives back ('text', 'number' or 'nothing'), how many texts it takes]
const kExports = {
  orvanel_settings: ['text', 0],
  orvanel_get: ['text', 1],
  orvanel_set: ['text', 2],
  orvanel_apply_address: ['text', 1],
  orvanel_query: ['text', 0],
  orvanel_reset: ['nothing', 0],
  orvanel_apply_shader: ['text', 1],
  orvanel_shader_file: ['text', 0],
  orvanel_keys: ['text', 0],
  orvanel_press_key: ['text', 1],
  orvanel_start_again: ['nothing', 0],
  orvanel_version: ['number', 0],
  orvanel_probe_block: ['text', 0],
  orvanel_presets: ['text', 0],
};

// What a function's raw result becomes on the page.
const kResults = {
  text: (module, at) => module.UTF8ToString(at),
  // The program's counters are unsigned; wasm hands them over as signed.
  number: (module, n) => n >>> 0,
  nothing: () => undefined,
};

// Calls the program's function by its name with its texts. Null when the
// heap has no room for them. A name not in the table, or the wrong number
// of texts, is the page's own mistake, and throws.
export function callProgram(module, name, ...texts) {
  const declared = kExports[name];
  if (!declared) throw new TypeError(`${name} is not one of the program's functions`);
  const [returns, count] = declared;
  if (texts.length !== count) throw new TypeError(`${name} takes ${count} texts, not ${texts.length}`);
  const args = [];
  const held = [];
  try {
    for (const text of texts) {
      const size = module.lengthBytesUTF8(text);
      const at = module._malloc(size + 1);
      if (!at) return null;
      held.push(at);
      module.stringToUTF8(text, at, size + 1);
      args.push(at, size);
    }
    return kResults[returns](module, module[`_${name}`](...args));
  } finally {
    held.forEach((at) => module._free(at));
  }
}
