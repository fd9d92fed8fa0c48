// Links that carry a state: the address's NAME=VALUE pairs applied as --set
// applies them, Copy link for the current state, and Copy link with shader,
// which adds the editor's text.
import { applyEditorText, editorStatus, setEditorText, shaderFile } from './editor.js';
import { echo, note } from './notes.js';
import { call, kTooLong, unfitPair } from './program.js';

// NAME=VALUE pairs of the address, checked as --set checks them and applied
// by the program in the order --preset and --set take effect (a lesson
// before every other pair, wherever it stands: orvanel_apply_address); a
// bad one is reported on the page, in the address's order, and left out.
export function applyQuery() {
  const pairs = [...new URLSearchParams(location.search)];
  const errors = pairs.map(([name, value]) => unfitPair(name, value));
  const sent = pairs.filter((pair, i) => !errors[i]);
  if (sent.length > 0) {
    // Each name and value on a line of its own: neither holds a line feed.
    const answers = call('orvanel_apply_address', sent.map(([name, value]) => `${name}\n${value}`).join('\n'));
    let next = 0;
    errors.forEach((error, i) => { if (!error) errors[i] = answers === null ? kTooLong : answers[next++]; });
  }
  pairs.forEach(([name, value], i) => {
    if (errors[i]) note(`Left out ${echo(name, true)}=${echo(value)}: ${errors[i]}`);
  });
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

export async function applyLinkedShader() {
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
