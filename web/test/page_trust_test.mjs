// The page as a clinician meets it away from the main road, in Debian's headless chromium with
// real key events: refused keys leave the text as it was, nothing typed or computed is lost
// (before the scorer is ready, on reload, on leaving), printing gives every report whole, the
// page reflows to a phone's width, the chart's figures are text, a failing module load says so,
// and after one visit over http the page works offline. axe finds no violation.
//   node page_trust_test.mjs PAGE_FOLDER ZALK_SCORE
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchChromium } from './chromium.mjs';
import { serveFolder } from './static_server.mjs';

const [pageFolder, zalkScore] = process.argv.slice(2);
const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
let failures = 0;
function check(condition, what, detail = '') {
  if (!condition) failures++;
  console.log(`${condition ? 'ok' : 'FAIL'}: ${what}${!condition && detail ? '\n' + detail : ''}`);
}
const zalk = (...args) => execFileSync(zalkScore, args, { env: { LC_ALL: 'C' } }).toString();
const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const browser = await launchChromium(['--lang=en-US']);
const server = await serveFolder(pageFolder);
const pageUrl = server.url + 'index.html';

// A fresh tab of its own (no storage, no service worker shared with other checks).
async function freshPage(width = 1280) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width, height: 800 });
  page.consoleErrors = [];
  page.on('console', (message) => { if (message.type() === 'error') page.consoleErrors.push(message.text()); });
  page.on('requestfailed', (request) => page.consoleErrors.push('failed: ' + request.url()));
  return { page, context };
}
const ready = (page) => page.waitForFunction(() => document.body.dataset.ready === 'true', { timeout: 20000 });
// As a user does it: 20, Tab, 30, Enter, from field 1.
async function typeAndCompute(page) {
  await page.keyboard.type('20');
  await page.keyboard.press('Tab');
  await page.keyboard.type('30');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.getElementById('memoResults').value.length > 0);
}
const value = (page, id) => page.$eval('#' + id, (e) => e.value);
// Once the page has drawn its first frame and done what it does right after.
const settled = (page) => page.evaluate(() => new Promise((done) =>
  requestAnimationFrame(() => setTimeout(() => setTimeout(done, 0), 0))));
// What the worksheet shows: the report, the chart's figures as text, and the chart's drawn scales.
const shown = (page) => page.evaluate(() => JSON.stringify([
  document.getElementById('memoResults').value,
  [...document.querySelectorAll('#profileTable tbody tr')].map((row) => row.textContent),
  document.querySelectorAll('#profile .scale').length]));
const message = (page) => page.$eval('#message', (e) => e.textContent);

async function axeViolations(page) {
  await page.addScriptTag({ path: axePath });
  const result = await page.evaluate(() => window.axe.run(document));
  return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

try {
  // 1 and 10: a refused key leaves the field's text and caret as they were.
  {
    const { page, context } = await freshPage();
    await page.goto(pageUrl);
    await ready(page);
    for (const [keys, kept] of [['1q8', '18'], ['1e5', '15'], ['20,5', '205']]) {
      await page.$eval('#txtInput1', (e) => { e.value = ''; });
      await page.focus('#txtInput1');
      await page.keyboard.type(keys);
      check(await value(page, 'txtInput1') === kept, `typing ${keys} keeps ${kept}`, await value(page, 'txtInput1'));
    }
    // The message stays until the entry is next changed.
    await page.keyboard.type('q');
    check(await message(page) === 'INPUT ERROR\n\nEnter numeric data only.', 'a refused key says why');
    await page.keyboard.type('1');
    check(await message(page) === '', 'the next change of the entry clears the message', await message(page));
    await page.$eval('#txtInput1', (e) => { e.value = ''; });
    await page.focus('#txtInput1');
    await page.keyboard.type('2');
    await page.keyboard.sendCharacter('\u{1F600}');
    await page.keyboard.type('0');
    check(await value(page, 'txtInput1') === '20', 'a key that carries an emoji is refused', await value(page, 'txtInput1'));
    const caret = await page.$eval('#txtInput1', (e) => [e.selectionStart, e.selectionEnd]);
    check(caret[0] === 2 && caret[1] === 2, 'the caret stays after what was typed', JSON.stringify(caret));
    await page.focus('#txtInput2');
    await page.keyboard.type('30');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.getElementById('memoResults').value.length > 0);
    check(await value(page, 'memoResults') + '\n' === zalk('20', '30'), 'Compute scores what stands in the fields');
    check(page.consoleErrors.length === 0, 'no console error, the icon included', page.consoleErrors.join('\n'));
    const notesBox = await page.$eval('#memoComments', (e) => [e.offsetWidth, e.offsetHeight]);
    check(notesBox[0] > 400 && notesBox[1] > 60, 'the notes box is wide and tall enough to read', JSON.stringify(notesBox));
    const status = await page.evaluate(() => {
      const notes = document.getElementById('memoComments');
      notes.value = '';
      const transfer = new DataTransfer();
      transfer.setData('text/plain', 'n'.repeat(300));
      notes.dispatchEvent(new InputEvent('beforeinput', { inputType: 'insertFromPaste', dataTransfer: transfer,
                                                          cancelable: true, bubbles: true }));
      return [notes.value.length, document.getElementById('status').textContent];
    });
    check(status[0] === 250 && status[1] === 'The notes hold at most 250 characters; 50 characters were not added.',
          'notes pasted beyond their room are cut with a word', JSON.stringify(status));
    await context.close();
  }

  // 2: before the scorer is ready nothing can be typed or submitted; a page that arrives slowly
  // (the page up to its loader, the module with it, and the rest held back).
  {
    const slow = await serveFolder(pageFolder, { holdBack: { before: '<script id="loader">', ms: 1500 } });
    const slowUrl = slow.url + 'index.html';
    const { page, context } = await freshPage();
    const arrived = page.goto(slowUrl);
    await page.waitForSelector('#entries');
    check(await page.$eval('#entries', (e) => e.disabled), 'nothing can be typed while the scorer loads');
    check((await page.$eval('#loading', (e) => e.textContent)).startsWith('Loading'), 'the page says it is loading');
    check(await page.evaluate(() => !document.body.dataset.ready), 'the page was caught before it was ready');
    await page.click('#txtInput1');
    await page.keyboard.type('2a0');
    await page.keyboard.press('Enter');
    await arrived;
    await ready(page);
    check(page.url() === slowUrl, 'Enter before the scorer is ready does not submit the page', page.url());
    // The page is drawn only once it can score; keys given to it before then are either dropped
    // or held and filtered as the worksheet filters them, never typed unfiltered.
    check(['', '20'].includes(await value(page, 'txtInput1')), 'nothing typed before the scorer was ready got in unfiltered',
          await value(page, 'txtInput1'));
    await page.$eval('#txtInput1', (field) => { field.value = ''; });
    await page.focus('#txtInput1');
    await page.keyboard.type('2a0');
    check(await value(page, 'txtInput1') === '20', 'once ready, the key filter works', await value(page, 'txtInput1'));
    await context.close();
    slow.close();
  }

  // 8: a scorer that cannot be loaded is said, and the form stays away: a damaged module, a
  // browser without WebAssembly, a page that arrived without its loader.
  const served = readFileSync(path.join(pageFolder, 'index.html'), 'utf8');
  for (const [what, body, before] of [
    ['a damaged module', served.replace(/(<script id="scorerModule"[^>]*>)[^<]*/, '$1AGFzbQEAAAAB////'), null],
    ['no WebAssembly', served, () => { delete window.WebAssembly; }],
    ['a page cut off before its loader', served.slice(0, served.indexOf('<script id="loader">')), null]]) {
    const { page, context } = await freshPage();
    await page.setRequestInterception(true);
    page.on('request', (request) => (request.url() === pageUrl
      ? request.respond({ status: 200, contentType: 'text/html; charset=utf-8', body })
      : request.continue()));
    if (before) await page.evaluateOnNewDocument(before);
    await page.goto(pageUrl);
    await page.waitForFunction(() => document.getElementById('loadError').textContent.length > 0);
    check((await page.$eval('#loadError', (e) => e.textContent)).startsWith('The scorer could not be loaded'),
          `${what} is said`, await page.$eval('#loadError', (e) => e.textContent));
    check(await page.$eval('#entries', (e) => e.disabled) && !(await page.$('#loading')),
          `the fields stay disabled and "Loading" goes (${what})`);
    check(await page.$eval('#Label1', (e) => e.textContent.includes('RETROSPECTIVE')), `the labels are there all the same (${what})`);
    await page.keyboard.press('Enter');
    check(page.url() === pageUrl, `Enter does not reload the page (${what})`);
    await context.close();
  }

  // 3: reload keeps the reports and entries; leaving with unsaved reports asks first.
  {
    const { page, context } = await freshPage();
    await page.goto(pageUrl);
    await ready(page);
    await settled(page);
    check(await shown(page) === JSON.stringify(['', [], 0]), 'a fresh page shows no report and no chart once drawn',
          await shown(page));
    await typeAndCompute(page);
    const before = await value(page, 'memoResults');
    const beforeShown = await shown(page);
    // The browser cannot tell a reload from leaving, so it asks; the reports come back either way.
    let asked = 0;
    page.on('dialog', async (dialog) => {
      if (dialog.type() === 'beforeunload') asked++;
      await (closing ? dialog.dismiss() : dialog.accept());
    });
    let closing = false;
    await page.reload();
    await ready(page);
    check(await value(page, 'memoResults') === before, 'the reports survive a reload');
    check(await value(page, 'txtInput1') === '20' && await value(page, 'txtInput2') === '30', 'the entries survive a reload');
    check(await page.$$eval('#profileTable tbody tr', (rows) => rows.length) === 3, 'the chart comes back with them');
    await settled(page);
    check(await shown(page) === beforeShown, 'once drawn, the page still shows the kept report and its chart',
          `${await shown(page)}\n${beforeShown}`);
    // The same address again is a reload; another visit is a worksheet of its own, and what is
    // typed there leaves the first visit's reports as they were: going back finds them.
    await page.goto(pageUrl);
    await ready(page);
    check(await value(page, 'memoResults') === before, 'the same address again finds the reports');
    await page.goto(pageUrl + '?again');
    await ready(page);
    check(await value(page, 'memoResults') === '' && await value(page, 'txtInput1') === '',
          'another visit starts afresh', await value(page, 'txtInput1'));
    await page.keyboard.type('9');
    check(await value(page, 'txtInput1') === '9', 'the other visit takes keys');
    await page.goBack();
    await page.reload();
    await ready(page);
    check(page.url() === pageUrl && await value(page, 'memoResults') === before &&
          await value(page, 'txtInput1') === '20', 'going back finds the first visit as it was',
          `${page.url()} ${await value(page, 'txtInput1')}`);
    closing = true;
    asked = 0;
    await page.click('#txtInput1'); // a user gesture, which the browser wants before it asks
    await page.close({ runBeforeUnload: true });
    await wait(500);
    check(asked === 1, 'closing the tab with unsaved reports asks first', String(asked));
    // Once saved, leaving asks nothing.
    const second = await context.newPage();
    let askedAfterSave = 0;
    second.on('dialog', async (dialog) => { askedAfterSave++; await dialog.accept(); });
    await second.goto(pageUrl);
    await ready(second);
    const downloads = mkdtempSync(path.join(tmpdir(), 'zalk-downloads-'));
    await (await second.createCDPSession()).send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await second.click('#cmdSave');
    await second.close({ runBeforeUnload: true });
    await wait(500);
    check(askedAfterSave === 0, 'after Save, leaving asks nothing', String(askedAfterSave));
    rmSync(downloads, { recursive: true, force: true });
    await context.close();
  }

  // What an earlier page kept for the tab (one entry, before visits had names) comes back on a
  // reload, and stays under the visit's name.
  {
    const { page, context } = await freshPage();
    await page.goto(pageUrl);
    await ready(page);
    await settled(page);
    // The earlier page's history entry held no name.
    await page.evaluate(() => {
      sessionStorage.setItem('zalk-page-state', JSON.stringify(
        { computes: [], unsaved: false, results: 'EARLIER REPORT', fields: ['11', '22'], notes: 'kept' }));
      history.replaceState(null, '');
    });
    for (const time of ['first', 'second']) {
      await page.reload();
      await ready(page);
      check(await value(page, 'memoResults') === 'EARLIER REPORT' && await value(page, 'txtInput1') === '11' &&
            await value(page, 'memoComments') === 'kept', `what an earlier page kept is there after the ${time} reload`,
            await value(page, 'memoResults'));
    }
    check(await page.evaluate(() => sessionStorage.getItem('zalk-page-state')) === null,
          'the earlier entry moved under the visit\'s name');
    await context.close();
  }

  // 4, 5, 6, 7 and axe: printing, a phone's width, the figures as text, long messages.
  for (const width of [1280, 320]) {
    const { page, context } = await freshPage(width);
    await page.goto(pageUrl);
    await ready(page);
    const reports = [['20', '30', 'Patient A'], ['8', '40', 'Patient B'], ['40.99', '40.99', 'Patient C']];
    for (const [r, p, notes] of reports) {
      for (const [id, text] of [['txtInput1', r], ['txtInput2', p], ['memoComments', notes]]) {
        await page.$eval('#' + id, (e) => { e.value = ''; });
        await page.focus('#' + id);
        await page.keyboard.type(text);
      }
      await page.click('#cmdCompute');
    }
    const overflow = () => page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
    check(await overflow() <= 0, `${width} px: no sideways scrolling after three reports`, String(await overflow()));
    const table = await page.$$eval('#profileTable tbody tr', (rows) => rows.map((r) => r.textContent.replace(/\s+/g, ' ').trim()));
    const figures = [...zalk('40.99', '40.99').matchAll(/T score for (\w+) Scale \(\+ 95% limits\)\s*=\s*(\d+) \(\s*(\d+) to\s*(\d+)\)/g)]
      .map((m) => `${m[1]}${m[2]}${m[3]}${m[4]}`);
    check(table.map((row) => row.replaceAll(' ', '')).join('|') === figures.join('|') && figures.length === 3,
          `${width} px: the newest chart's figures stand in a table`, table.join('|') + ' / ' + figures.join('|'));
    const snapshot = JSON.stringify(await page.accessibility.snapshot());
    check(snapshot.includes('Prospective') && snapshot.includes('Lower limit'), `${width} px: a screen reader reaches the figures`);
    check((await axeViolations(page)).length === 0, `${width} px: axe finds no violation after a Compute`,
          (await axeViolations(page)).join('\n'));
    if (width === 1280) {
      const pdf = path.join(mkdtempSync(path.join(tmpdir(), 'zalk-print-')), 'page.pdf');
      writeFileSync(pdf, await page.pdf({ format: 'A4', printBackground: true }));
      const printed = execFileSync('pdftotext', ['-layout', pdf, '-']).toString();
      const squeezed = (text) => text.replace(/\s+/g, ' ');
      for (const [r, p, notes] of reports) {
        const expected = zalk('--notes', notes, r, p).split('\n').filter((line) => line.trim());
        const missing = expected.filter((line) => !squeezed(printed).includes(squeezed(line).trim()));
        check(missing.length === 0, `print: the whole report of ${notes}`, missing.join('\n'));
      }
      check((printed.match(/Scored \d{4}-\d\d-\d\d \d\d:\d\d [+-]\d\d:\d\d/g) ?? []).length === 3,
            'print: each report says when it was scored');
      check((printed.match(/Made by ZIREDEVEV/g) ?? []).length === 3, 'print: each report carries the provenance');
      // The report states each figure once; the chart's label states it again, whole.
      check((printed.match(/43 \(38 to 51\)/g) ?? []).length === 2, 'print: chart labels are whole');
      check(!/\bCopy\b|\bCompute\b\s*$/m.test(printed) && !printed.includes('Clear'), 'print: no controls');
      rmSync(path.dirname(pdf), { recursive: true, force: true });
    }
    // A pasted 10,000-character entry: the message wraps within the page.
    await page.$eval('#txtInput1', (e) => { e.value = '9'.repeat(5000) + 'x' + '9'.repeat(4999); });
    await page.click('#cmdCompute');
    check((await message(page)).includes('... (10000 characters)'), `${width} px: a pasted entry is quoted short`);
    check(await overflow() <= 0, `${width} px: the message wraps within the page`, String(await overflow()));
    check((await axeViolations(page)).length === 0, `${width} px: axe finds no violation after a rejection`,
          (await axeViolations(page)).join('\n'));
    await context.close();
  }

  // 9: after one visit over http the page opens and scores with the network gone; installable
  // (which a private context never is, so this runs in the browser's own).
  {
    const context = browser.defaultBrowserContext();
    const page = await context.newPage();
    await page.goto(pageUrl);
    await ready(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const session = await page.createCDPSession();
    const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
    check(installabilityErrors.length === 0, 'Chromium reports no installability error',
          JSON.stringify(installabilityErrors));
    await page.setOfflineMode(true);
    await page.reload();
    await ready(page);
    await typeAndCompute(page);
    check(await value(page, 'memoResults') + '\n' === zalk('20', '30'), 'offline, the page opens and scores');
    await page.close();
  }

  // file:// keeps working, the module read from its script.
  {
    const { page, context } = await freshPage();
    await page.goto(pathToFileURL(path.resolve(pageFolder, 'index.html')).href);
    await ready(page);
    check(await page.$eval('#entries', (e) => !e.disabled), 'from file:// the page is ready');
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
console.log(`${failures === 0 ? 'all' : failures} ${failures === 0 ? 'checks passed' : 'checks failed'}`);
process.exit(failures === 0 ? 0 : 1);
