// The page's loader and handlers. The engine is the program's own, compiled to WebAssembly; this
// script only moves text in and out of it and shows what it says. Nothing leaves the computer.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  let engine = null;

  // The module needs three system calls, for messages it would print on a fault.
  function systemCalls() {
    const decoder = new TextDecoder();
    return {
      wasi_snapshot_preview1: {
        fd_write(fd, iovs, count, written) {
          const view = new DataView(engine.memory.buffer);
          let total = 0;
          let text = '';
          for (let i = 0; i < count; i++) {
            const at = view.getUint32(iovs + i * 8, true);
            const length = view.getUint32(iovs + i * 8 + 4, true);
            text += decoder.decode(new Uint8Array(engine.memory.buffer, at, length));
            total += length;
          }
          console.error(text);
          view.setUint32(written, total, true);
          return 0;
        },
        fd_close: () => 0,
        fd_seek: () => 0,
      },
    };
  }

  function loadScript(source) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = source;
      script.onload = resolve;
      script.onerror = () => reject(new Error('cannot load ' + source));
      document.head.appendChild(script);
    });
  }

  // From a server the module is read as it is; from a file, from the script that carries it.
  async function moduleBytes() {
    if (location.protocol === 'http:' || location.protocol === 'https:') {
      try {
        const response = await fetch('zalk.wasm');
        if (response.ok) return await response.arrayBuffer();
      } catch (e) { /* fall back to the script */ }
    }
    await loadScript('zalk-wasm.js');
    return Uint8Array.from(atob(window.ZALK_WASM_BASE64), (c) => c.charCodeAt(0));
  }

  async function loadEngine() {
    const { instance } = await WebAssembly.instantiate(await moduleBytes(), systemCalls());
    engine = instance.exports;
    engine._initialize();
  }

  function call(name, ...texts) {
    const numbers = texts.filter((t) => typeof t === 'number');
    const encoder = new TextEncoder();
    const pointers = texts.filter((t) => typeof t === 'string').map((text) => {
      const bytes = encoder.encode(text);
      const at = engine.zalk_alloc(bytes.length);
      const memory = new Uint8Array(engine.memory.buffer, at, bytes.length + 1);
      memory.set(bytes);
      memory[bytes.length] = 0;
      return at;
    });
    const result = engine[name](...pointers, ...numbers);
    const memory = new Uint8Array(engine.memory.buffer);
    let end = result;
    while (memory[end]) end++;
    const json = new TextDecoder().decode(memory.subarray(result, end));
    pointers.forEach((at) => engine.zalk_free(at));
    return JSON.parse(json);
  }

  // A message as the desktop program shows it; its carriage returns are line breaks.
  function tell(text) {
    $('message').textContent = text.replaceAll('\r', '\n');
  }

  function refuse(verdict, field) {
    tell(verdict.message);
    if (field) {
      field.focus();
      field.select();
    }
  }

  function decimalSeparator() {
    const part = new Intl.NumberFormat().formatToParts(1.5).find((p) => p.type === 'decimal');
    return part ? part.value : '.';
  }

  const fields = () => [$('txtInput1'), $('txtInput2')];

  function compute(event) {
    event.preventDefault();
    tell('');
    const results = $('memoResults');
    const notes = $('memoComments').value;
    const verdict = call('zalk_score', $('txtInput1').value, $('txtInput2').value, notes, decimalSeparator(),
                         results.value.length > 0 ? 1 : 0);
    if (!verdict.accepted) return refuse(verdict, fields()[verdict.field - 1]);
    if (verdict.warnings.length) tell(verdict.warnings.join('\n'));
    const start = results.value.length + (results.value.length > 0 ? 1 : 0);
    results.value += (results.value.length > 0 ? '\n' : '') + verdict.lines.join('\n');
    results.scrollTop = results.scrollHeight;
    results.setSelectionRange(start, start);
    drawProfile(verdict.profile);
    $('status').textContent = 'Report added.';
  }

  // The key filter and the length check of the worksheet's fields.
  function filterKey(event) {
    if (event.key.length !== 1 || event.ctrlKey || event.metaKey || event.altKey) return;
    const verdict = call('zalk_check_key', event.key.codePointAt(0));
    if (!verdict.accepted) {
      event.preventDefault();
      refuse(verdict, event.target);
    }
  }

  function checkLength(event) {
    const field = event.target;
    const verdict = call('zalk_check_length', field.value);
    if (verdict.accepted) return;
    field.value = verdict.kept;
    refuse(verdict, field);
  }

  const svgNamespace = 'http://www.w3.org/2000/svg';
  function svg(name, attributes, text) {
    const element = document.createElementNS(svgNamespace, name);
    for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
    if (text !== undefined) element.textContent = text;
    return element;
  }

  // The three T scores with their 95% limits, as the document's chart draws them.
  function drawProfile(profile) {
    const chart = $('profile');
    chart.querySelectorAll(':scope > :not(title)').forEach((e) => e.remove());
    const left = 110, right = 560, top = 20, rowHeight = 34;
    const x = (t) => left + ((t - profile.low) / (profile.high - profile.low)) * (right - left);
    const bottom = top + 3 * rowHeight;
    chart.append(svg('rect', { x: x(profile.bandLow), y: top, width: x(profile.bandHigh) - x(profile.bandLow),
                               height: bottom - top, fill: '#e0e0e0' }));
    chart.append(svg('line', { x1: x(profile.mean), x2: x(profile.mean), y1: top, y2: bottom, stroke: '#808080',
                               'stroke-dasharray': '4 3' }));
    chart.append(svg('rect', { x: left, y: top, width: right - left, height: bottom - top, fill: 'none',
                               stroke: '#808080' }));
    for (let tick = profile.low; tick <= profile.high; tick += 10) {
      chart.append(svg('line', { x1: x(tick), x2: x(tick), y1: bottom, y2: bottom + 5, stroke: '#808080' }));
      chart.append(svg('text', { x: x(tick), y: bottom + 18, 'text-anchor': 'middle', class: 'tick' }, String(tick)));
    }
    chart.append(svg('text', { x: (left + right) / 2, y: bottom + 36, 'text-anchor': 'middle' },
                     `T score (mean ${profile.mean}, SD 10; shaded band ${profile.bandLow} to ${profile.bandHigh})`));
    profile.scales.forEach((scale, row) => {
      const y = top + (row + 0.5) * rowHeight;
      const group = svg('g', { class: 'scale', 'aria-label': `${scale.name}: T score ${scale.t}, 95% limits ${scale.lower} to ${scale.upper}` });
      group.append(svg('text', { x: left - 8, y: y + 4, 'text-anchor': 'end' }, scale.name));
      group.append(svg('line', { x1: x(scale.lower), x2: x(scale.upper), y1: y, y2: y, stroke: '#000', 'stroke-width': 2, class: 'limits' }));
      for (const end of [scale.lower, scale.upper])
        group.append(svg('line', { x1: x(end), x2: x(end), y1: y - 5, y2: y + 5, stroke: '#000', 'stroke-width': 1.5 }));
      group.append(svg('circle', { cx: x(scale.t), cy: y, r: 6, fill: '#000' }));
      group.append(svg('text', { x: right + 8, y: y + 4 }, `${scale.t} (${scale.lower} to ${scale.upper})`));
      chart.append(group);
    });
  }

  async function copyReport() {
    const text = $('memoResults').value;
    try {
      await navigator.clipboard.writeText(text);
    } catch (e) {
      $('memoResults').select();
      document.execCommand('copy');
    }
    $('status').textContent = 'Report copied.';
  }

  // The report as a text file with CR LF line ends, as the desktop program saves it.
  function saveReport() {
    const text = $('memoResults').value.replaceAll('\n', '\r\n');
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    link.download = 'results.txt';
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    $('status').textContent = 'Report saved as results.txt.';
  }

  function clearResults() {
    $('memoResults').value = '';
    $('profile').querySelectorAll(':scope > :not(title)').forEach((e) => e.remove());
    $('status').textContent = 'Results cleared.';
  }

  async function start() {
    await loadEngine();
    const texts = call('zalk_texts');
    document.title = 'ZALK proxy-rating scorer';
    $('title').textContent = texts.title;
    $('description').textContent = texts.description;
    $('Label1').textContent = texts.labels[0];
    $('Label2').textContent = texts.labels[1];
    $('lblComments').textContent = texts.notesCaption;
    $('loading').remove();
    for (const field of fields()) {
      field.addEventListener('keydown', filterKey);
      field.addEventListener('keyup', checkLength);
    }
    $('worksheet').addEventListener('submit', compute);
    $('cmdCopy').addEventListener('click', copyReport);
    $('cmdSave').addEventListener('click', saveReport);
    $('cmdClear').addEventListener('click', clearResults);
    $('txtInput1').focus();
    document.body.dataset.ready = String(performance.now());
  }

  start().catch((error) => tell('The scorer could not start: ' + error.message));
})();
