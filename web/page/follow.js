// The panel follows the program. The keys, a link, a lesson and Reset
// change the same settings as the panel does. The program counts every
// change (orvanel_version); once an animation frame the page reads the
// count and refreshes the panel only when it moved. A control being edited
// is left alone then, and refreshed once the focus has left it. The light's
// angle moves by itself while the light runs, with no change counted: its
// one control follows it at the pace of the desktop panel's readout.
import { followCamera } from './gestures.js';
import { showLesson } from './lessons.js';
import { controllers, params, readValue, showLightsInUse } from './panel.js';
import { showProbeBlock } from './probe.js';
import { call, page } from './program.js';

let seenVersion = null;
const heldBack = new Set();  // controls left alone by the last refresh, being edited then
const kMovingAnglePeriod = 250;  // ms, as the desktop panel's readout
let movingAngleShownAt = 0;
window.orvanelPanelRefreshes = 0;  // for the page's tests: how often the whole panel was read again

export function followTheProgram(now) {
  if (page.running) {
    if (call('orvanel_version') !== seenVersion) {
      refreshPanel();
    } else {
      for (const entry of heldBack) {
        if (!isBeingEdited(entry)) refreshControl(entry);
      }
    }
    if (!params.paused && now - movingAngleShownAt >= kMovingAnglePeriod) {
      movingAngleShownAt = now;
      controllers.filter(({ setting }) => setting.name === 'angle').forEach(refreshControl);
    }
  }
  requestAnimationFrame(followTheProgram);
}

const isBeingEdited = ({ controller }) =>
  document.activeElement !== null && controller.domElement.contains(document.activeElement);

function refreshControl(entry) {
  heldBack.delete(entry);
  if (isBeingEdited(entry)) {
    heldBack.add(entry);
    return;
  }
  params[entry.setting.name] = readValue(entry.setting);
  entry.controller.updateDisplay();
}

export function refreshPanel() {
  seenVersion = call('orvanel_version');
  window.orvanelPanelRefreshes++;
  controllers.forEach(refreshControl);
  showLightsInUse();
  showLesson();
  showProbeBlock();
  followCamera();
}
