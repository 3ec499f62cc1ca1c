// The page's loader and handlers. The engine is the program's own, compiled to WebAssembly; this
// script only moves text in and out of it and shows what it says. Nothing leaves the computer.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const StateKey = 'zalk-page-state';
  let engine = null;
  let NotesMaxLength = 0; // from the engine

  // ---- The engine ------------------------------------------------------------------------

  // The module the page carries, compiled once; the CSV worker makes its own instance of it.
  let scorerModule = null;

  // Read from its script just before this one (base64) and compiled at once, so the page is ready
  // in the task that reads its end; a browser that compiles a module this size only off the page's
  // thread does so, and the page waits for it.
  function compileScorer() {
    try {
      const text = $('scorerModule').textContent;
      const bytes = Uint8Array.fromBase64 ? Uint8Array.fromBase64(text)
                                          : Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
      try {
        return new WebAssembly.Module(bytes);
      } catch (e) {
        return WebAssembly.compile(bytes);
      }
    } catch (e) {
      return Promise.reject(e);
    }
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
    const result = engineJson(engine, engine[name](...pointers, ...numbers));
    pointers.forEach((at) => engine.zalk_free(at));
    return result;
  }

  // ---- What the tab keeps ----------------------------------------------------------------

  // The reports of this tab and what was typed survive a reload; closing the tab with reports
  // that were neither saved nor copied asks first.
  // The Computes of the tab (for the chart and the printout) and whether their text was saved or
  // copied since; the text box, the fields and the notes are kept as they stand.
  let state = { computes: [], unsaved: false };

  // Kept in session storage under a name the page's history entry holds in its state: a reload,
  // or coming back to the entry, finds it again; another visit is a worksheet of its own. A page
  // opened afresh gets its name once it is drawn (see warmUp), so its start does not wait on the
  // browser for it or for the storage (slow to open).
  function keptName() {
    const name = history.state?.zalkKept;
    return typeof name === 'string' ? name : null;
  }

  function nameForKeeping() {
    let name = keptName();
    if (name === null) {
      name = Date.now().toString(36) + Math.random().toString(36).slice(2);
      history.replaceState({ ...history.state, zalkKept: name }, '');
    }
    return name;
  }

  // Whether it was kept.
  function keep() {
    const kept = { ...state, results: $('memoResults').value, fields: fields().map((field) => field.value),
                   notes: $('memoComments').value };
    try {
      sessionStorage.setItem(StateKey + ':' + nameForKeeping(), JSON.stringify(kept));
      return true;
    } catch (e) { /* storage full or refused: the page goes on, only a reload would lose it */ }
    return false;
  }

  // Before visits had names the tab kept one entry: a reload still finds it once, so that an
  // update of the page loses nothing, and it moves under the visit's name.
  const reloaded = () => performance.getEntriesByType('navigation')[0]?.type === 'reload';

  function restore() {
    const name = keptName();
    const key = name !== null ? StateKey + ':' + name : reloaded() ? StateKey : null;
    if (key === null) return;
    let kept = null;
    try {
      kept = JSON.parse(sessionStorage.getItem(key) ?? 'null');
    } catch (e) { /* a damaged entry is ignored */ }
    if (!kept || !Array.isArray(kept.computes)) return;
    state = { computes: kept.computes, unsaved: Boolean(kept.unsaved) };
    (kept.fields ?? []).forEach((value, i) => { if (fields()[i]) fields()[i].value = String(value); });
    $('memoComments').value = String(kept.notes ?? '');
    $('memoResults').value = String(kept.results ?? '');
    showNewestProfile();
    drawPrintout();
    // Left where it was unless it could be kept under the visit's name: the next reload finds it.
    if (key === StateKey && keep()) sessionStorage.removeItem(StateKey);
  }

  // Leaving asks first while something would be lost: reports neither saved nor copied, a CSV
  // file being scored, or a scored file not yet downloaded.
  // The page's own "reload" to take a new version keeps the reports (they come back from the
  // tab's storage); only a CSV run or an untaken download would be lost.
  let reloadKeepsReports = false;
  function reloadForNewVersion() {
    reloadKeepsReports = true;
    setTimeout(() => { reloadKeepsReports = false; }, 0); // a reload given up asks again
    location.reload();
  }

  function warnBeforeLeaving(event) {
    const unsavedReports = !reloadKeepsReports && state.unsaved && $('memoResults').value.length > 0;
    if (!unsavedReports && !csvRun && !(downloadUrl && !downloaded)) return;
    event.preventDefault();
    event.returnValue = '';
  }

  // ---- The worksheet ---------------------------------------------------------------------

  const fields = () => [$('txtInput1'), $('txtInput2')];

  // A message as the desktop program shows it; its carriage returns are line breaks.
  function tell(text) {
    $('message').textContent = text.replaceAll('\r', '\n');
  }

  // Compute's checks and the length check take the user to the field, its text selected.
  function refuse(verdict, field) {
    tell(verdict.message);
    if (field) {
      field.focus();
      field.select();
    }
  }

  // The locale's decimal separator; asking for it the first time loads the browser's locale data,
  // which takes a while, so that is done once the page is ready (see start).
  let separator = null;
  function decimalSeparator() {
    if (separator === null) {
      const part = new Intl.NumberFormat().formatToParts(1.5).find((p) => p.type === 'decimal');
      separator = part ? part.value : '.';
    }
    return separator;
  }

  // When a Compute scored, as the clinical document states it: "2026-12-15 10:56 +01:00".
  function scoringTime(now = new Date()) {
    const two = (n) => String(n).padStart(2, '0');
    const offset = -now.getTimezoneOffset();
    const sign = offset < 0 ? '-' : '+';
    return `${now.getFullYear()}-${two(now.getMonth() + 1)}-${two(now.getDate())} ${two(now.getHours())}:` +
           `${two(now.getMinutes())} ${sign}${two(Math.floor(Math.abs(offset) / 60))}:${two(Math.abs(offset) % 60)}`;
  }

  function compute(event) {
    event.preventDefault();
    if (!engine) return;
    tell('');
    const results = $('memoResults');
    const notes = $('memoComments').value;
    const verdict = call('zalk_score', $('txtInput1').value, $('txtInput2').value, notes, decimalSeparator(),
                         results.value.length > 0 ? 1 : 0);
    if (!verdict.accepted) return refuse(verdict, fields()[verdict.field - 1]);
    if (verdict.warnings.length) tell(verdict.warnings.join('\n'));
    const start = results.value.length + (results.value.length > 0 ? 1 : 0);
    results.value += (results.value.length > 0 ? '\n' : '') + verdict.lines.join('\n');
    // The separator belongs to the text box, where reports follow each other, not to the print.
    const ownLines = start > 0 ? verdict.lines.slice(1) : verdict.lines;
    state.computes.push({ lines: ownLines, profile: verdict.profile, scoredAt: scoringTime(),
                          decimalSeparator: decimalSeparator(),
                          entries: [$('txtInput1').value.trim(), $('txtInput2').value.trim()] });
    state.unsaved = true;
    forgetClear();
    showNewestProfile();
    $('status').textContent = 'Report added.';
    // The report is shown first; scrolling to it waits for the frame that lays it out, and what
    // is only kept (the tab's copy, the printout) comes once that frame is drawn.
    requestAnimationFrame(() => {
      results.scrollTop = results.scrollHeight;
      results.setSelectionRange(start, start);
      setTimeout(() => {
        keep();
        drawPrintout();
      }, 0);
    });
  }

  // The worksheet's key filter: a refused character is not typed, the text and the caret stay
  // as they were, and the message says why. Pasted text passes, as on the desktop.
  function refusedIn(text) {
    for (const character of text) {
      const verdict = call('zalk_check_key', character.codePointAt(0));
      if (!verdict.accepted) return verdict;
    }
    return null;
  }

  function filterTyped(event) {
    if (!engine || event.inputType !== 'insertText' || !event.data) return;
    const refused = refusedIn(event.data);
    if (!refused) return;
    event.preventDefault();
    tell(refused.message);
  }

  // What a composition types (a dead key and its letter, an emoji picker, an input method) cannot
  // be refused as it is typed; once it is in, a refused character takes the field back to what it
  // held before, caret and all. Pasted and dropped text passes, as above.
  const lastAccepted = new Map();
  function acceptFieldAsItIs(field) {
    lastAccepted.set(field, { value: field.value, caret: field.selectionStart });
  }

  // The text a change put in: what stands between the parts it left alone.
  function insertedText(before, after) {
    let start = 0;
    while (start < before.length && start < after.length && before[start] === after[start]) start++;
    let end = 0;
    while (end < before.length - start && end < after.length - start &&
           before[before.length - 1 - end] === after[after.length - 1 - end]) end++;
    return after.slice(start, after.length - end);
  }

  // Whether a refused character was taken back.
  function checkComposed(event) {
    const field = event.target;
    if (event.isComposing) return false;
    const passes = ['insertFromPaste', 'insertFromDrop', 'deleteContentBackward', 'deleteContentForward',
                    'deleteByCut', 'deleteWordBackward', 'deleteWordForward', 'historyUndo', 'historyRedo'];
    const before = lastAccepted.get(field) ?? { value: '', caret: 0 };
    const refused = passes.includes(event.inputType) ? null : refusedIn(insertedText(before.value, field.value));
    if (refused) {
      field.value = before.value;
      field.setSelectionRange(before.caret, before.caret);
      tell(refused.message);
    }
    acceptFieldAsItIs(field);
    return refused !== null;
  }

  // An entry changed: what was said about the last Compute no longer applies.
  function entryEdited() {
    if ($('message').textContent) tell('');
    $('status').textContent = '';
    keep();
  }

  function checkLength(event) {
    const field = event.target;
    const verdict = call('zalk_check_length', field.value);
    if (verdict.accepted) return;
    field.value = verdict.kept;
    acceptFieldAsItIs(field);
    refuse(verdict, field);
    keep();
  }

  // The notes hold as much as the desktop's; what does not fit is said, not dropped silently.
  function limitNotes(event) {
    const notes = event.target;
    if (!event.data && event.inputType !== 'insertFromPaste' && event.inputType !== 'insertFromDrop') return;
    const adding = event.data ?? event.dataTransfer?.getData('text/plain') ?? '';
    // Characters, not UTF-16 units: an emoji counts once, as on the desktop.
    const characters = (text) => [...text].length;
    const selected = characters(notes.value.slice(notes.selectionStart, notes.selectionEnd));
    const room = NotesMaxLength - (characters(notes.value) - selected);
    if ([...adding].length <= room) return;
    event.preventDefault();
    const fitting = [...adding].slice(0, Math.max(0, room)).join('');
    notes.setRangeText(fitting, notes.selectionStart, notes.selectionEnd, 'end');
    keep();
    $('status').textContent = `The notes hold at most ${NotesMaxLength} characters; ` +
                              `${[...adding].length - [...fitting].length} characters were not added.`;
  }
  // ---- The chart, its figures as text, and the printout -----------------------------------

  const svgNamespace = 'http://www.w3.org/2000/svg';
  function svg(name, attributes, text) {
    const element = document.createElementNS(svgNamespace, name);
    for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
    if (text !== undefined) element.textContent = text;
    return element;
  }

  // The three T scores with their 95% limits, as the document's chart draws them, laid out in
  // `width` units that stand for CSS pixels on the screen (the text stays 12 px): on a narrow
  // screen each scale's name and figures stand above its row, and the plot takes the width.
  const WideChart = 700;
  function chartInto(chart, profile, width = WideChart) {
    chart.querySelectorAll(':scope > :not(title)').forEach((e) => e.remove());
    const narrow = width < 520;
    const left = narrow ? 10 : 110, right = narrow ? width - 10 : 560, top = 20;
    const rowHeight = narrow ? 50 : 34;
    const x = (t) => left + ((t - profile.low) / (profile.high - profile.low)) * (right - left);
    const bottom = top + 3 * rowHeight;
    const height = bottom + (narrow ? 56 : 50);
    chart.setAttribute('viewBox', `0 0 ${width} ${height}`);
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
    const axis = narrow ? [`T score (mean ${profile.mean}, SD 10;`, `shaded band ${profile.bandLow} to ${profile.bandHigh})`]
                        : [`T score (mean ${profile.mean}, SD 10; shaded band ${profile.bandLow} to ${profile.bandHigh})`];
    axis.forEach((line, i) => chart.append(svg('text', { x: (left + right) / 2, y: bottom + 36 + 16 * i,
                                                           'text-anchor': 'middle' }, line)));
    profile.scales.forEach((scale, row) => {
      const y = top + (row + 0.5) * rowHeight + (narrow ? 8 : 0);
      const figures = `${scale.t} (${scale.lower} to ${scale.upper})`;
      const group = svg('g', { class: 'scale' });
      if (narrow) {
        group.append(svg('text', { x: left, y: y - 12 }, `${scale.name} ${figures}`));
      } else {
        group.append(svg('text', { x: left - 8, y: y + 4, 'text-anchor': 'end' }, scale.name));
        group.append(svg('text', { x: right + 8, y: y + 4 }, figures));
      }
      group.append(svg('line', { x1: x(scale.lower), x2: x(scale.upper), y1: y, y2: y, stroke: '#000', 'stroke-width': 2, class: 'limits' }));
      for (const end of [scale.lower, scale.upper])
        group.append(svg('line', { x1: x(end), x2: x(end), y1: y - 5, y2: y + 5, stroke: '#000', 'stroke-width': 1.5 }));
      group.append(svg('circle', { cx: x(scale.t), cy: y, r: narrow ? 5 : 6, fill: '#000' }));
      chart.append(group);
    });
  }

  // Which raw sums the chart shows, said under it.
  function chartCaption(entries) {
    return entries ? `Newest report: raw sums ${entries[0]} (Retrospective) and ${entries[1]} (Prospective)` : '';
  }

  function drawProfile(profile, entries) {
    const chart = $('profile');
    chartInto(chart, profile, Math.min(WideChart, Math.round(chart.parentElement.clientWidth) || WideChart));
    $('profileCaption').textContent = chartCaption(entries);
    const rows = $('profileTable').tBodies[0];
    rows.replaceChildren(...profile.scales.map((scale) => {
      const row = document.createElement('tr');
      const name = document.createElement('th');
      name.scope = 'row';
      name.textContent = scale.name;
      row.append(name);
      for (const value of [scale.t, scale.lower, scale.upper]) {
        const cell = document.createElement('td');
        cell.textContent = String(value);
        row.append(cell);
      }
      return row;
    }));
  }

  // The chart and its table show the tab's newest Compute, or nothing.
  function showNewestProfile() {
    const newest = state.computes[state.computes.length - 1];
    if (newest) drawProfile(newest.profile, newest.entries);
    else clearProfile();
  }

  function clearProfile() {
    $('profile').querySelectorAll(':scope > :not(title)').forEach((e) => e.remove());
    $('profileTable').tBodies[0].replaceChildren();
    $('profileCaption').textContent = '';
  }

  // What printing the page gives: for every Compute its own section with the title, when it
  // was scored, its whole report, its chart and the provenance of the figures.
  const provenanceBySeparator = new Map();
  function provenance(separator) {
    if (!provenanceBySeparator.has(separator))
      provenanceBySeparator.set(separator, call('zalk_provenance', separator).lines.join(' '));
    return provenanceBySeparator.get(separator);
  }

  function drawPrintout() {
    const printout = $('printout');
    const drawn = () => printout.querySelectorAll(':scope > section');
    // Sections already drawn stay; only new Computes are added.
    while (drawn().length > state.computes.length) drawn()[drawn().length - 1].remove();
    printout.append(...state.computes.slice(drawn().length).map((scored) => {
      const section = document.createElement('section');
      const title = document.createElement('h2');
      title.textContent = $('title').textContent;
      const when = document.createElement('p');
      when.className = 'scored';
      when.textContent = 'Scored ' + scored.scoredAt;
      const report = document.createElement('pre');
      report.textContent = scored.lines.join('\n');
      const chart = svg('svg', { viewBox: '0 0 700 190', role: 'img', 'aria-label': 'T-score profile with 95% limits' });
      chartInto(chart, scored.profile);
      const footer = document.createElement('p');
      footer.className = 'provenance';
      footer.textContent = provenance(scored.decimalSeparator ?? '.');
      section.append(title, when, report, chart, footer);
      return section;
    }));
  }

  // ---- Copy, save, clear -------------------------------------------------------------------

  async function copyReport() {
    const text = $('memoResults').value;
    try {
      await navigator.clipboard.writeText(text);
    } catch (e) {
      $('memoResults').select();
      document.execCommand('copy');
    }
    state.unsaved = false;
    keep();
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
    state.unsaved = false;
    keep();
    $('status').textContent = 'Report saved as results.txt.';
  }

  // Clear results empties the reports; until the next change it can be undone.
  let cleared = null;
  function clearResults() {
    if ($('memoResults').value.length === 0 && state.computes.length === 0) return;
    cleared = { state, results: $('memoResults').value };
    $('memoResults').value = '';
    state = { computes: [], unsaved: false };
    showNewestProfile();
    keep();
    drawPrintout();
    $('status').textContent = 'Results cleared.';
    $('undoClear').hidden = false;
  }

  function undoClear() {
    if (!cleared) return;
    state = cleared.state;
    $('memoResults').value = cleared.results;
    forgetClear();
    showNewestProfile();
    keep();
    drawPrintout();
    $('status').textContent = 'Results restored.';
    $('memoResults').focus();
  }

  function forgetClear() {
    cleared = null;
    $('undoClear').hidden = true;
  }

  // One case at a time: the entries and notes of the last person go, and the reports stay or go
  // as the user says.
  function newCase() {
    const dialog = $('newCase');
    dialog.returnValue = '';
    dialog.showModal();
  }

  function startNewCase() {
    const choice = $('newCase').returnValue;
    if (choice !== 'keep' && choice !== 'clear') return;
    for (const field of fields()) {
      field.value = '';
      acceptFieldAsItIs(field);
    }
    $('memoComments').value = '';
    tell('');
    if (choice === 'clear') clearResults();
    $('status').textContent = choice === 'clear' ? 'New case: entries, notes and reports cleared.'
                                                 : 'New case: entries and notes cleared; the reports stay.';
    keep();
    $('txtInput1').focus();
  }

  // ---- A newer build of the page ---------------------------------------------------------

  // The service worker says which build answers the page now; a newer one than this tab's means
  // the next load shows it. The tab's work is kept across the reload.
  const ownBuild = document.querySelector('meta[name="zalk-build"]')?.content;
  function noticeBuild(event) {
    const build = event.data?.zalkBuild;
    if (typeof build === 'string' && ownBuild && build !== ownBuild) $('update').hidden = false;
  }

  // ---- A CSV file scored in a worker -------------------------------------------------------

  // The delimiter follows the decimal comma (";" with it, "," without) until the user picks one,
  // as zalk-score --csv --decimal-comma does.
  let delimiterChosen = false;
  let csvRun = null; // { worker, name } while a file is being scored
  let downloadUrl = null;
  let downloaded = false; // the scored file was taken: leaving loses nothing
  const AnnounceEvery = 5000; // ms: progress is told politely, not at every step
  let announcedAt = 0;

  function scoredName(name) {
    return name.replace(/\.csv$/i, '') + '-scored.csv';
  }

  function showCsvRunning(running) {
    $('csvRunning').hidden = !running;
    $('csvOptions').disabled = running;
  }

  function forgetDownload() {
    if (downloadUrl) URL.revokeObjectURL(downloadUrl);
    downloadUrl = null;
    downloaded = false;
    $('csvDownload').hidden = true;
  }

  function announce(text) {
    announcedAt = performance.now();
    $('csvAnnounce').textContent = text;
  }

  const rowCount = (rows) => rows.toLocaleString('en') + (rows === 1 ? ' row' : ' rows');

  // A refusal is said where the focus goes, so that a screen reader reads it at once.
  function refuseFile(text) {
    $('csvMessage').textContent = text;
    $('csvMessage').focus();
  }

  function scoreCsvFile(file) {
    if (!file) return;
    if (csvRun) {
      refuseFile(`${file.name} was not scored: ${csvRun.name} is still being scored. ` +
                 'Give the file again once it is done, or cancel it first.');
      return;
    }
    forgetDownload();
    $('csvMessage').textContent = '';
    $('csvSummary').textContent = '';
    $('csvRows').textContent = 'Reading ' + file.name + '\u2026';
    announce('Scoring ' + file.name + '\u2026');
    $('csvProgress').removeAttribute('value');
    showCsvRunning(true);
    const source = new Blob([$('csvWorkerSource').textContent], { type: 'text/javascript' });
    const sourceUrl = URL.createObjectURL(source);
    const worker = new Worker(sourceUrl);
    URL.revokeObjectURL(sourceUrl);
    csvRun = { worker, name: file.name };
    worker.onmessage = ({ data }) => {
      if (data.progress) {
        const { rows, read, size } = data.progress;
        $('csvProgress').max = size;
        $('csvProgress').value = read;
        $('csvRows').textContent = rowCount(rows);
        if (performance.now() - announcedAt >= AnnounceEvery) announce(rowCount(rows) + ' scored so far');
        return;
      }
      finishCsv(file.name, data.done);
    };
    worker.onerror = (event) => {
      event.preventDefault();
      endCsvRun();
      refuseFile(file.name + ' could not be scored (' + (event.message || 'the worker failed') + ').');
    };
    worker.postMessage({ module: scorerModule, file, delimiter: $('csvDelimiter').value,
                         decimalComma: $('csvDecimalComma').checked });
  }

  function endCsvRun() {
    if (csvRun) csvRun.worker.terminate();
    csvRun = null;
    showCsvRunning(false);
    $('csvFile').value = '';
  }

  function finishCsv(name, done) {
    endCsvRun();
    if (done.problem !== null) {
      announce('');
      refuseFile(name + ' ' + done.problem);
      return;
    }
    $('csvSummary').textContent = done.summary;
    announce('');
    downloadUrl = URL.createObjectURL(done.output);
    const link = $('csvDownload');
    link.href = downloadUrl;
    link.download = scoredName(name);
    link.textContent = 'Download ' + scoredName(name);
    link.hidden = false;
    link.onclick = () => { downloaded = true; };
    link.focus();
  }

  function cancelCsv() {
    if (!csvRun) return;
    const name = csvRun.name;
    endCsvRun();
    announce('');
    $('csvSummary').textContent = 'Scoring ' + name + ' was cancelled; nothing was kept.';
    $('csvFile').focus();
  }

  function acceptDroppedFiles() {
    const hasFiles = (event) => Array.from(event.dataTransfer?.types ?? []).includes('Files');
    document.addEventListener('dragover', (event) => {
      if (!hasFiles(event)) return;
      event.preventDefault();
      document.body.classList.add('dropping');
    });
    document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
    document.addEventListener('drop', (event) => {
      if (!hasFiles(event)) return;
      event.preventDefault();
      document.body.classList.remove('dropping');
      scoreCsvFile(event.dataTransfer.files[0]);
    });
  }

  function startCsvScoring() {
    $('csvFile').addEventListener('change', () => scoreCsvFile($('csvFile').files[0]));
    $('csvDelimiter').addEventListener('change', () => { delimiterChosen = true; });
    $('csvDecimalComma').addEventListener('change', () => {
      if (!delimiterChosen) $('csvDelimiter').value = $('csvDecimalComma').checked ? ';' : ',';
    });
    $('csvCancel').addEventListener('click', cancelCsv);
    acceptDroppedFiles();
    $('csvOptions').disabled = false;
  }

  // ---- Start ------------------------------------------------------------------------------

  // The page carries the engine's texts from its build; the notes' room comes with them.
  function readLimits() {
    NotesMaxLength = Number($('memoComments').dataset.maxLength);
  }

  // Served over http, the page keeps a copy of itself so that it opens and scores offline.
  // The service worker's own script is always asked of the server (never of the HTTP cache), so
  // a new build is found at the next load.
  function keepForOffline() {
    if (!('serviceWorker' in navigator) || (location.protocol !== 'http:' && location.protocol !== 'https:'))
      return;
    navigator.serviceWorker.addEventListener('message', noticeBuild);
    // A newer build taking this tab over asks too: its own word at activation can come before
    // this tab listens, or be lost while the tab sleeps in the background.
    navigator.serviceWorker.addEventListener('controllerchange',
                                             () => navigator.serviceWorker.controller?.postMessage('zalkBuild'));
    // Only a worker that took the tab over after it loaded can hold a newer build: the page
    // itself comes from the server first, so the worker that served it is at most as new (it
    // would answer with the build this load replaces).
    const controllerAtLoad = navigator.serviceWorker.controller;
    navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' })
      .then(() => {
        const controller = navigator.serviceWorker.controller;
        if (controller && controller !== controllerAtLoad) controller.postMessage('zalkBuild');
      })
      .catch(() => { /* the page works on without it */ });
  }

  // The first Compute of a tab pays for more than scoring: the engine compiles each of its
  // functions when first called, the chart's code is made fast on first use, the time zone is
  // read, and the report's and the chart's text is shaped and laid out the first time it is
  // shown. One Compute rehearsed right after the page is first drawn, on the worksheet itself and
  // undone in the same task (so it is never drawn), keeps all of that off the user's first Enter.
  // What the first keep waits on the browser for (the visit's name in its history entry, session
  // storage opened) is done then too, so that the first key typed shows at once.
  function warmUp() {
    try {
      nameForKeeping();
      void sessionStorage.length;
    } catch (e) { /* refused: keep() goes on without them */ }
    const verdict = call('zalk_score', '8', '40', '', decimalSeparator(), 1);
    if (!verdict.accepted) return;
    scoringTime();
    const results = $('memoResults');
    const shown = { text: results.value, top: results.scrollTop };
    results.value = verdict.lines.join('\n');
    drawProfile(verdict.profile, ['8', '40']);
    void results.scrollHeight; // lays the page out with them
    results.value = shown.text;
    results.scrollTop = shown.top;
    showNewestProfile();
  }

  // Until the scorer is ready the form is not there to type into or to submit.
  $('worksheet').addEventListener('submit', compute);

  // Ready in the same task that reads the page's end whenever the module compiled at once: no key
  // can come in between.
  function start(module) {
    engine = instantiateEngine(module);
    scorerModule = module;
    readLimits();
    for (const field of fields()) {
      field.addEventListener('beforeinput', filterTyped);
      field.addEventListener('input', (event) => { if (checkComposed(event)) keep(); else entryEdited(); });
      field.addEventListener('compositionend', checkComposed);
      field.addEventListener('focus', () => acceptFieldAsItIs(field));
      field.addEventListener('keyup', checkLength);
    }
    $('memoComments').addEventListener('beforeinput', limitNotes);
    $('memoComments').addEventListener('input', keep);
    $('cmdCopy').addEventListener('click', copyReport);
    $('cmdSave').addEventListener('click', saveReport);
    $('cmdClear').addEventListener('click', clearResults);
    $('cmdUndoClear').addEventListener('click', undoClear);
    $('cmdNewCase').addEventListener('click', newCase);
    $('newCase').addEventListener('close', startNewCase);
    $('cmdReload').addEventListener('click', reloadForNewVersion);
    window.addEventListener('resize', () => requestAnimationFrame(showNewestProfile));
    window.addEventListener('beforeunload', warnBeforeLeaving);
    restore();
    fields().forEach(acceptFieldAsItIs);
    $('loading').remove();
    $('entries').disabled = false;
    startCsvScoring();
    for (const button of ['cmdCopy', 'cmdSave', 'cmdClear']) $(button).disabled = false;
    window.zalkReadyAt = performance.now();
    document.body.dataset.ready = 'true';
    $('txtInput1').focus();
    setTimeout(() => { decimalSeparator(); keepForOffline(); }, 0);
    requestAnimationFrame(() => setTimeout(warmUp, 0));
  }

  const cannotStart = (error) => window.zalkCannotStart(error.message);

  function startOrSayWhy(module) {
    try {
      start(module);
    } catch (error) {
      cannotStart(error);
    }
  }

  const compiled = compileScorer();
  if (typeof WebAssembly === 'object' && compiled instanceof WebAssembly.Module) startOrSayWhy(compiled);
  else compiled.then(startOrSayWhy, cannotStart);
})();
