// Links that carry a state: the address's NAME=VALUE pairs applied as --set
// applies them, Copy link for the current state, and Copy link with shader,
// which adds the editor's text.
import { applyEditorText, editorStatus, keepText, setEditorText, shaderFile } from './editor.js';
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

// A link put on the clipboard and shown on the page: the state's link as
// itself; a shader's, kilobytes long, which the page would lay out as a
// column of text, as a few words that are a link to it.
async function showAndCopy(link, words = null) {
  const shown = document.getElementById('link');
  let copied = true;
  try {
    await navigator.clipboard.writeText(link);
  } catch (e) {
    copied = false;  // no clipboard (an insecure origin, say): the link stands on the page
  }
  if (words === null) {
    shown.textContent = link;
    return;
  }
  const anchor = document.createElement('a');
  anchor.href = link;
  anchor.textContent = words;
  const size = `${(link.length / 1024).toFixed(1)} kB`;
  shown.replaceChildren(copied ? 'Copied the ' : 'The ', anchor,
                        ` (${size})` + (copied ? '.' : ': the browser let the page put nothing on its clipboard.'));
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

// A link's text may be no longer than the shader file may be: its inflation
// stops as soon as it passes that (a few kilobytes of a link could inflate
// to gigabytes), and the link is refused.
const kLongestText = 64 * 1024 * 1024;  // the loader's limit for the file
const kTooLongText = Symbol('too long');
async function inflated(bytes) {
  const reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
  const chunks = [];
  let length = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    length += value.length;
    if (length > kLongestText) {
      await reader.cancel();
      return kTooLongText;
    }
    chunks.push(value);
  }
  const all = new Uint8Array(length);
  let at = 0;
  for (const chunk of chunks) {
    all.set(chunk, at);
    at += chunk.length;
  }
  return all;
}

// The longest address Chromium takes (2 MiB); Firefox takes more, Safari
// about as much.
const kLongestLink = 2 * 1024 * 1024;

async function encodeShader(text) {
  const bytes = await streamedBytes(new TextEncoder().encode(text), new CompressionStream('deflate-raw'));
  let binary = '';
  for (let at = 0; at < bytes.length; at += 0x8000) {
    binary += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
  }
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

// The text, kTooLongText for one over the limit, or null when the code is
// no base64url, no deflated data or no UTF-8 text.
async function decodeShader(code) {
  if (!/^[A-Za-z0-9_-]+$/.test(code) || code.length % 4 === 1) return null;
  const base64 = code.replace(/-/g, '+').replace(/_/g, '/');
  const bytes = Uint8Array.from(atob(base64 + '='.repeat((4 - base64.length % 4) % 4)), (c) => c.charCodeAt(0));
  try {
    const text = await inflated(bytes);
    return text === kTooLongText ? text : new TextDecoder('utf-8', { fatal: true }).decode(text);
  } catch (e) {
    return null;  // not deflated data, cut short, or not UTF-8
  }
}

document.getElementById('copy-shader-link').addEventListener('click', async () => {
  if (!window.orvanelEditor) return;  // made after the first frame
  const text = window.orvanelEditor.state.doc.toString();
  const link = linkToTheState() + kShaderFragment + await encodeShader(text);
  if (link.length > kLongestLink) {
    document.getElementById('link').textContent =
      `Not copied: the link with this shader would be ${(link.length / 1048576).toFixed(1)} MB long, longer ` +
      `than a browser takes (${kLongestLink / 1048576} MB). Save the text as a file instead.`;
    return;
  }
  keepText(text);
  await showAndCopy(link, 'link with the shader');
});

export async function applyLinkedShader() {
  if (!location.hash.startsWith(kShaderFragment)) return;
  const code = location.hash.slice(kShaderFragment.length);
  const text = await decodeShader(code);
  if (text === kTooLongText) {
    note(`Left out the link's shader: it inflates past ${kLongestText / 1048576} MiB, the limit of the shader ` +
         `file; drawing with the page's own ${shaderFile}.`);
    return;
  }
  if (text === null) {
    note(`Left out the link's shader (${echo(code)}): it does not decode to a text; ` +
         `drawing with the page's own ${shaderFile}.`);
    return;
  }
  setEditorText(text);
  keepText(text);
  editorStatus.textContent = applyEditorText() ? 'The link\'s shader, applied.'
    : 'The link\'s shader is in the editor; the program refused it (its errors are below the editor).';
}
