// The floor that the page's first frame is measured against: a plain page
// of a few lines of WebGL 2 that does what that frame needs and nothing
// else. It fetches the shader file, compiles the two texts that Orvanel's
// page hands WebGL for its first frame's program, fills the same vertex,
// index and uniform buffers, and draws the same seven spheres with the same
// materials and matrices, in its first animation frame. The texts and
// numbers are taken from a load of Orvanel's own page (recordFirstFrame,
// run in it before its scripts), so the floor follows the program as the
// shader file and the scene change.
//
// Every page is marked the same way: once a pixel of its first frame has
// been read back (readPixels waits until the GPU process has drawn the
// frame), window.benchFirstFrameAt is the page's clock then, from the
// start of its navigation.

// The read back and the mark, in each page's own script. With whole, the
// whole frame is read back too, as window.benchPicture (base64 RGBA rows,
// bottom first), to compare two pages' pictures.
const kMark = `
function markFirstFrame(gl, whole) {
  const pixels = new Uint8Array(4);
  gl.readPixels(gl.drawingBufferWidth >> 1, gl.drawingBufferHeight >> 1, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
  window.benchFirstFrameAt = performance.now();
  if (!whole) return;
  const frame = new Uint8Array(gl.drawingBufferWidth * gl.drawingBufferHeight * 4);
  gl.readPixels(0, 0, gl.drawingBufferWidth, gl.drawingBufferHeight, gl.RGBA, gl.UNSIGNED_BYTE, frame);
  let text = '';
  for (let i = 0; i < frame.length; i += 0x8000) text += String.fromCharCode(...frame.subarray(i, i + 0x8000));
  window.benchPicture = btoa(text);
}`;

// Wraps the page's first-frame hook, which the program calls right after
// its first frame's draws, so that the frame is marked as the floor marks
// its own (window.benchWholeFrame asks for the whole picture too).
function wrapFirstFrameHook() {
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set(value) {
      module = value;
      const hook = value.orvanelFirstFrame;
      if (!hook || hook.benchMarked) return;
      value.orvanelFirstFrame = function (...args) {
        if (window.benchFirstFrameAt === undefined) {
          window.benchFirstFrameDrawn?.();
          markFirstFrame(value.canvas.getContext('webgl2'), window.benchWholeFrame === true);
        }
        return hook.apply(this, args);
      };
      value.orvanelFirstFrame.benchMarked = true;
    },
  });
}

// For Orvanel's page, before its scripts run.
export const kMarkOrvanel = `${kMark}\n(${wrapFirstFrameHook})();`;

// Runs in Orvanel's page before its scripts, beside kMarkOrvanel: what its
// first frame hands WebGL, kept as window.benchScene once that frame is
// drawn. Only the calls that change what is drawn are kept, not the
// program's queries: the floor asks only what a plain page must.
export function recordFirstFrame() {
  const P = WebGL2RenderingContext.prototype;
  const { ARRAY_BUFFER, ELEMENT_ARRAY_BUFFER, UNIFORM_BUFFER, COLOR, DEPTH, VERTEX_SHADER, FRAGMENT_SHADER } = WebGL2RenderingContext;
  const shaders = new Map();     // shader -> { type, text }
  const attached = new Map();    // program -> [shader]
  const bytes = new Map();       // buffer -> its contents
  const locations = new Map();   // uniform location -> name
  const blockNames = new Map();  // program -> [block name by index]
  const vaoIndices = new Map();  // vertex array -> its index buffer
  const bound = {};
  const scene = { blocks: {}, ranges: [], pointers: [], state: [], draws: [], uniforms: {}, clear: {} };
  const attribs = {};
  let program = null, vao = null, vertexBuffer = null, uniformBuffer = null, done = false;

  const view = (data, offset = 0, length = 0) => {
    const size = data.BYTES_PER_ELEMENT ?? 1;
    const count = length || (data.length ?? data.byteLength) - offset;
    return new Uint8Array(data.buffer ?? data, (data.byteOffset ?? 0) + offset * size, count * size);
  };
  const after = (name, record) => {
    const call = P[name];
    P[name] = function (...args) {
      const result = call.apply(this, args);
      if (!done) record(args, result);
      return result;
    };
  };
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, attributes) {
    if (type === 'webgl2' && !scene.attributes) scene.attributes = { ...attributes };
    return getContext.call(this, type, attributes);
  };
  after('createShader', ([type], shader) => shaders.set(shader, { type, text: '' }));
  after('shaderSource', ([shader, text]) => { shaders.get(shader).text = text; });
  after('attachShader', ([p, shader]) => attached.set(p, [...(attached.get(p) ?? []), shader]));
  after('useProgram', ([p]) => { program = p; });
  after('bindVertexArray', ([v]) => { vao = v; bound[ELEMENT_ARRAY_BUFFER] = vaoIndices.get(v) ?? null; });
  after('bindBuffer', ([target, buffer]) => {
    bound[target] = buffer;
    if (target === ELEMENT_ARRAY_BUFFER && vao) vaoIndices.set(vao, buffer);
  });
  after('bufferData', ([target, data, , offset, length]) => {
    bytes.set(bound[target], typeof data === 'number' ? new Uint8Array(data) : view(data, offset, length).slice());
  });
  after('bufferSubData', ([target, at, data, offset, length]) => {
    bytes.get(bound[target]).set(view(data, offset, length), at);
  });
  after('vertexAttribPointer', ([index, size, type, normalized, stride, offset]) => {
    vertexBuffer = bound[ARRAY_BUFFER];
    scene.pointers.push({ index, size, type, normalized, stride, offset });
  });
  after('getUniformLocation', ([, name], location) => locations.set(location, name));
  after('getUniformBlockIndex', ([p, name], index) => {
    blockNames.set(p, Object.assign(blockNames.get(p) ?? [], { [index]: name }));
  });
  after('uniformBlockBinding', ([p, index, binding]) => { scene.blocks[blockNames.get(p)[index]] = binding; });
  after('bindBufferRange', ([target, index, buffer, offset, size]) => {
    uniformBuffer = buffer;
    if (target === UNIFORM_BUFFER) scene.ranges[index] = { offset, size };
  });
  after('uniformMatrix4fv', ([location, , data, offset = 0]) => {
    scene.uniforms[locations.get(location)] = Array.from(data.subarray(offset, offset + 16));
  });
  for (const n of [1, 2, 3, 4]) after(`vertexAttrib${n}f`, ([index, ...values]) => { attribs[index] = values; });
  for (const name of ['enable', 'disable', 'depthFunc', 'cullFace', 'frontFace']) {
    after(name, (args) => scene.state.push([name, ...args]));
  }
  after('viewport', (args) => { scene.viewport = args; });
  after('clearBufferfv', ([buffer, , values, offset = 0]) => {
    scene.clear[buffer === COLOR ? 'color' : buffer === DEPTH ? 'depth' : buffer] =
      Array.from(values.subarray(offset, offset + (buffer === COLOR ? 4 : 1)));
  });
  after('drawElements', ([mode, count, type, offset]) => {
    if (scene.draws.length === 0) {
      const texts = attached.get(program).map((s) => shaders.get(s));
      scene.vertexShader = texts.find((s) => s.type === VERTEX_SHADER).text;
      scene.fragmentShader = texts.find((s) => s.type === FRAGMENT_SHADER).text;
      scene.vertices = Array.from(bytes.get(vertexBuffer));
      scene.indices = Array.from(bytes.get(bound[ELEMENT_ARRAY_BUFFER]));
      scene.uniformBytes = Array.from(bytes.get(uniformBuffer));
      scene.projection = scene.uniforms.projectionMatrix;
    }
    scene.draws.push({ attribs: JSON.parse(JSON.stringify(attribs)), modelview: scene.uniforms.modelviewMatrix,
                       mode, count, type, offset });
  });
  // Called by the marked hook (kMarkOrvanel) before it reads the frame back.
  window.benchFirstFrameDrawn = () => {
    done = true;
    window.benchScene = scene;
  };
}

// The floor page for the recorded scene, which fetches the shader file at
// shaderFile. With ?whole the whole frame is read back too, as
// window.benchPicture, to be compared with Orvanel's.
export function floorPage(scene, shaderFile) {
  const [width, height] = [scene.viewport[2], scene.viewport[3]];
  return `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>The floor</title><link rel="icon" href="data:,"></head>
<body><canvas id="canvas" width="${width}" height="${height}"></canvas>
<script>
const scene = ${JSON.stringify(scene)};
${kMark}
const gl = document.getElementById('canvas').getContext('webgl2', scene.attributes);
function buffer(target, data) {
  const name = gl.createBuffer();
  gl.bindBuffer(target, name);
  gl.bufferData(target, new Uint8Array(data), gl.STATIC_DRAW);
  return name;
}
function stage(program, type, text) {
  const shader = gl.createShader(type);
  gl.shaderSource(shader, text);
  gl.compileShader(shader);
  gl.attachShader(program, shader);
}
fetch(${JSON.stringify(shaderFile)}).then((response) => response.text()).then(() => {
  const program = gl.createProgram();
  stage(program, gl.VERTEX_SHADER, scene.vertexShader);
  stage(program, gl.FRAGMENT_SHADER, scene.fragmentShader);
  gl.linkProgram(program);
  if (!gl.getProgramParameter(program, gl.LINK_STATUS)) console.error(gl.getProgramInfoLog(program));
  for (const [name, binding] of Object.entries(scene.blocks)) {
    gl.uniformBlockBinding(program, gl.getUniformBlockIndex(program, name), binding);
  }
  const modelview = gl.getUniformLocation(program, 'modelviewMatrix');
  gl.useProgram(program);
  gl.uniformMatrix4fv(gl.getUniformLocation(program, 'projectionMatrix'), false, scene.projection);
  const uniforms = buffer(gl.UNIFORM_BUFFER, scene.uniformBytes);
  scene.ranges.forEach((range, index) => gl.bindBufferRange(gl.UNIFORM_BUFFER, index, uniforms, range.offset, range.size));
  gl.bindVertexArray(gl.createVertexArray());
  buffer(gl.ARRAY_BUFFER, scene.vertices);
  buffer(gl.ELEMENT_ARRAY_BUFFER, scene.indices);
  for (const p of scene.pointers) {
    gl.enableVertexAttribArray(p.index);
    gl.vertexAttribPointer(p.index, p.size, p.type, p.normalized, p.stride, p.offset);
  }
  for (const [name, ...args] of scene.state) gl[name](...args);
  gl.viewport(...scene.viewport);
  requestAnimationFrame(() => {
    gl.clearBufferfv(gl.COLOR, 0, scene.clear.color);
    gl.clearBufferfv(gl.DEPTH, 0, scene.clear.depth);
    for (const draw of scene.draws) {
      for (const [index, values] of Object.entries(draw.attribs)) gl['vertexAttrib' + values.length + 'fv'](+index, values);
      gl.uniformMatrix4fv(modelview, false, draw.modelview);
      gl.drawElements(draw.mode, draw.count, draw.type, draw.offset);
    }
    markFirstFrame(gl, location.search === '?whole');
  });
});
</script></body></html>
`;
}

// A minimal WebGL 2 page: one clear and one triangle, drawn in its first
// animation frame, marked the same way.
export const minimalPage = `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>One triangle</title><link rel="icon" href="data:,"></head>
<body><canvas id="canvas" width="800" height="600"></canvas>
<script>
${kMark}
const gl = document.getElementById('canvas').getContext('webgl2');
function stage(type, text) {
  const shader = gl.createShader(type);
  gl.shaderSource(shader, '#version 300 es\\nprecision highp float;\\n' + text);
  gl.compileShader(shader);
  return shader;
}
const program = gl.createProgram();
gl.attachShader(program, stage(gl.VERTEX_SHADER,
  'in vec2 p; void main() { gl_Position = vec4(p, 0.0, 1.0); }'));
gl.attachShader(program, stage(gl.FRAGMENT_SHADER,
  'out vec4 color; void main() { color = vec4(1.0, 0.5, 0.0, 1.0); }'));
gl.linkProgram(program);
gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-0.5, -0.5, 0.5, -0.5, 0.0, 0.5]), gl.STATIC_DRAW);
gl.enableVertexAttribArray(0);
gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
requestAnimationFrame(() => {
  gl.clearColor(0, 0, 0, 1);
  gl.clear(gl.COLOR_BUFFER_BIT);
  gl.useProgram(program);
  gl.drawArrays(gl.TRIANGLES, 0, 3);
  markFirstFrame(gl);
});
</script></body></html>
`;
