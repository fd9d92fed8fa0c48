// A slider of the page's lil-gui panel for a setting that the settings
// table marks logarithmic (page.js makes the panel).
import { Controller } from 'lil-gui';

// lil-gui's sliders are linear. A setting that the table marks logarithmic
// gets this one, as on the desktop: the slider's position is the value's
// logarithm, so that equal moves multiply the value by equal factors and
// the small values keep as much of the slider as the large ones. The number
// box shows and takes the value itself. Dressed in lil-gui's own classes.
export class LogSlider extends Controller {
  constructor(parent, object, property, setting) {
    super(parent, object, property, 'lil-number');
    const { min, max } = setting;
    this.span = [min, max];
    this.whole = setting.type === 'integer';
    this.domElement.classList.add('lil-has-slider');
    this.$slider = document.createElement('div');
    this.$slider.className = 'lil-slider';
    this.$slider.style.touchAction = 'none';  // a finger drags it instead of scrolling the page
    this.$fill = document.createElement('div');
    this.$fill.className = 'lil-fill';
    this.$slider.append(this.$fill);
    this.$input = document.createElement('input');
    this.$input.type = 'text';
    this.$input.setAttribute('aria-labelledby', this.$name.id);
    this.$widget.append(this.$slider, this.$input);
    this.$disable = this.$input;

    // Three decimals, as the desktop's slider rounds to its format's.
    const fromX = (x) => {
      const box = this.$slider.getBoundingClientRect();
      const t = Math.min(Math.max((x - box.left) / box.width, 0), 1);
      this.setValue(this.held(Number((min * (max / min) ** t).toFixed(3))));
    };
    this.$slider.addEventListener('pointerdown', (e) => {
      this.$slider.setPointerCapture(e.pointerId);
      fromX(e.clientX);
    });
    this.$slider.addEventListener('pointermove', (e) => {
      if (this.$slider.hasPointerCapture(e.pointerId)) fromX(e.clientX);
    });
    this.$slider.addEventListener('gotpointercapture', () => this.$slider.classList.add('lil-active'));
    this.$slider.addEventListener('lostpointercapture', () => this.$slider.classList.remove('lil-active'));
    this.$input.addEventListener('keydown', (e) => {
      if (e.key === 'Enter') this.$input.blur();
    });
    this.$input.addEventListener('change', () => {
      const typed = Number(this.$input.value);
      if (this.$input.value.trim() !== '' && Number.isFinite(typed)) this.setValue(this.held(typed));
      else this.updateDisplay();
    });
    this.updateDisplay();
  }

  // The value in the setting's range, and whole for an integer.
  held(value) {
    const [min, max] = this.span;
    const inRange = Math.min(Math.max(value, min), max);
    return this.whole ? Math.round(inRange) : inRange;
  }

  updateDisplay() {
    const [min, max] = this.span;
    const value = this.getValue();
    this.$fill.style.width = `${100 * Math.log(this.held(value) / min) / Math.log(max / min)}%`;
    // The value as the program holds it may be a float's double: six
    // digits show what was set without the float's tail.
    if (document.activeElement !== this.$input) this.$input.value = String(Number(value.toPrecision(6)));
    return this;
  }
}
