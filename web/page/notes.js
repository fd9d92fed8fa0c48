// The notes under the picture: the first kShownNotes of them, and then how
// many more came, so that an address of thousands of bad pairs costs no
// more than a few.
const notes = document.getElementById('notes');
const kShownNotes = 20;
const shownNotes = [];
let moreNotes = 0;
export function note(text) {
  if (shownNotes.length < kShownNotes) shownNotes.push(text);
  else moreNotes++;
  notes.textContent = shownNotes.join('\n') + (moreNotes ? `\n… and ${moreNotes} more` : '') + '\n';
}

// No notes, as at the program's start.
export function clearNotes() {
  shownNotes.length = 0;
  moreNotes = 0;
  notes.textContent = '';
}

// A name or value as a note shows it: its first kEchoed characters, and
// "…" for the rest; a control character as the address writes it (%00),
// and, in a name, the "=" that would read as the pair's own.
const kEchoed = 80;
export function echo(text, isName = false) {
  let shown = '';
  let count = 0;
  for (const c of text) {
    if (count++ === kEchoed) return shown + '…';
    shown += controlCharacter.test(c) || (isName && c === '=') ? encodeURIComponent(c) : c;
  }
  return shown;
}
export const controlCharacter = /[\u0000-\u001f\u007f-\u009f]/;
