// The program's lessons in a list after the Explain folder's settings, as
// on the desktop: choosing one applies it as ?preset= does (every setting
// back to its start, then the lesson's), and its caption says what to look
// at.
import { note } from './notes.js';
import { call, setSetting } from './program.js';

export function startLessons(folder) {
  const lessons = call('orvanel_presets');
  const kNone = '(choose one)';
  const chosen = { lesson: kNone };
  const caption = document.createElement('div');
  caption.id = 'lesson-caption';
  caption.setAttribute('aria-live', 'polite');
  caption.style.padding = '4px var(--padding, 4px)';
  const list = folder.add(chosen, 'lesson', [kNone, ...lessons.map((l) => l.name)]).name('Lesson');
  list.domElement.dataset.lessons = '';
  list.onChange((name) => {
    const lesson = lessons.find((l) => l.name === name);
    if (!lesson) return;
    const error = setSetting('preset', name);
    if (error) note(`${name}: ${error}`);
    caption.textContent = error ? '' : lesson.caption;
  });
  list.domElement.after(caption);
}
