// The program's lessons in a list after the Explain folder's settings, as
// on the desktop: choosing one applies it as ?preset= does (every setting
// back to its start, then the lesson's), and its caption says what to look
// at. The list and the caption show the lesson the program has chosen,
// whoever chose it (the list, ?preset=), and go with Reset.
import { note } from './notes.js';
import { call, setSetting } from './program.js';

const kNone = '(choose one)';
let shown = null;  // { lessons, chosen, list, caption }

export function startLessons(folder) {
  const lessons = call('orvanel_presets');
  const chosen = { lesson: kNone };
  const caption = document.createElement('div');
  caption.id = 'lesson-caption';
  caption.setAttribute('aria-live', 'polite');
  caption.style.padding = '4px var(--padding, 4px)';
  const list = folder.add(chosen, 'lesson', [kNone, ...lessons.map((l) => l.name)]).name('Lesson');
  list.domElement.dataset.lessons = '';
  list.onChange((name) => {
    if (!lessons.some((l) => l.name === name)) return;
    const error = setSetting('preset', name);
    if (error) note(`${name}: ${error}`);
    showLesson();
  });
  list.domElement.after(caption);
  shown = { lessons, chosen, list, caption };
  showLesson();
}

// The list and the caption as the program's chosen lesson is.
export function showLesson() {
  if (!shown) return;
  const lesson = shown.lessons.find((l) => l.name === call('orvanel_lesson'));
  shown.chosen.lesson = lesson ? lesson.name : kNone;
  shown.list.updateDisplay();
  shown.caption.textContent = lesson ? lesson.caption : '';
}
