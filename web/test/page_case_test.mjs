// The page as a record, in Debian's headless chromium with real key events: a new build reaches
// the next load on a server that sends only Last-Modified (and an open tab is told), a withdrawn
// page goes, one case never spills into the next, a composed character cannot get past the key
// filter, a CSV file in UTF-16 or with the other delimiter is read or named, nothing scored is
// lost on leaving, and the page reads at a phone's width and at 400 % zoom.
//   node page_case_test.mjs PAGE_FOLDER ZALK_SCORE
import { execFileSync, spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { launchChromium } from './chromium.mjs';
import { checker, ready, typeAndCompute, wait, zalkScoreOf } from './checks.mjs';
import { serveFolder } from './static_server.mjs';

const [pageFolder, zalkScore] = process.argv.slice(2);
const { check, finish } = checker();
const zalk = zalkScoreOf(zalkScore);
const work = mkdtempSync(path.join(tmpdir(), 'zalk-case-'));
const value = (page, id) => page.$eval('#' + id, (e) => e.value);
const text = (page, id) => page.$eval('#' + id, (e) => e.textContent);
const build = (page) => page.$eval('meta[name="zalk-build"]', (e) => e.content);

// Two builds of the page: the one built, and a later one that says so in its title.
function deployedBuilds() {
  const first = path.join(work, 'first');
  const later = path.join(work, 'later');
  cpSync(pageFolder, first, { recursive: true });
  cpSync(pageFolder, later, { recursive: true });
  const firstId = /name="zalk-build" content="(\w+)"/.exec(readFileSync(path.join(first, 'index.html'), 'utf8'))[1];
  const laterId = 'later' + firstId.slice(5);
  const retitle = (file, from, to) => writeFileSync(file, readFileSync(file, 'utf8').replaceAll(from, to));
  retitle(path.join(later, 'index.html'), firstId, laterId);
  retitle(path.join(later, 'index.html'), '<title>ZALK proxy-rating scorer</title>', '<title>Later build</title>');
  retitle(path.join(later, 'sw.js'), firstId, laterId);
  return { first, later, firstId, laterId };
}

const browser = await launchChromium(['--lang=en-US']);

async function freshPage(width = 1280, height = 800) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width, height });
  return { page, context };
}

// New case with the choice `choice` ("keep" or "clear"), waiting until the page has acted on it:
// the dialog's close event, which carries the choice, comes in a task of its own after the click.
async function chooseNewCase(page, choice) {
  await page.click('#cmdNewCase');
  await page.waitForSelector('#newCase[open]');
  const acted = page.evaluate(() => new Promise((resolve) => document.getElementById('newCase')
    .addEventListener('close', () => setTimeout(resolve), { once: true })));
  await page.click(`#newCase button[value="${choice}"]`);
  await acted;
}

const controlled = (page) => page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });

try {
  // 1, 2: a server that sends Last-Modified 200 days back and no Cache-Control: the browser's
  // heuristics would keep the old files for weeks. The next load shows the new build, with or
  // without a query string, and a tab left open is told.
  {
    const { first, later, firstId, laterId } = deployedBuilds();
    const server = await serveFolder(first, { plain: { modified: new Date(Date.now() - 200 * 86400e3) } });
    for (const address of ['index.html', 'index.html?from=bookmark']) {
      server.folder = first;
      const { page, context } = await freshPage();
      page.on('dialog', (dialog) => dialog.accept());
      await page.goto(server.url + address);
      await ready(page);
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.reload();
      await ready(page);
      await controlled(page);
      check(await build(page) === firstId, `${address}: the first build is served and kept`);
      await typeAndCompute(page);
      const open = await context.newPage();
      let leavePrompts = 0;
      open.on('dialog', (dialog) => {
        if (dialog.type() === 'beforeunload') ++leavePrompts;
        dialog.accept();
      });
      await open.goto(server.url + address);
      await ready(open);
      await typeAndCompute(open);
      server.folder = later;
      await page.reload();
      await ready(page);
      check(await build(page) === laterId && await page.title() === 'Later build',
            `${address}: the load after a new build was deployed shows it`, await build(page));
      check((await value(page, 'memoResults')).includes('43 (38 to 51)'), `${address}: the tab's report came along`);
      // Polled on a timer: a tab in the background draws no frames, so frame-by-frame polling
      // would not look until it came to the front. The browser looks for the new build when it
      // gets round to it, which takes longer on a busy machine.
      await open.waitForFunction(() => !document.getElementById('update').hidden, { polling: 250, timeout: 60000 })
        .catch(() => undefined);
      check(await open.$eval('#update', (e) => !e.hidden && e.textContent.includes('A new version is available')),
            `${address}: a tab left open on the old build is told a new version is available`);
      // By now the new build's worker has taken over: the page it replaced answered the new load
      // first, and that answer must not make the newest page offer a newer version.
      check(await page.$eval('#update', (e) => e.hidden), `${address}: the newest page is not told of a new version`);
      await open.bringToFront();
      await Promise.all([open.waitForNavigation({ timeout: 20000 }).catch(() => undefined), open.click('#cmdReload')]);
      await ready(open);
      check(leavePrompts === 0 && await build(open) === laterId &&
            (await value(open, 'memoResults')).includes('43 (38 to 51)'),
            `${address}: its reload button takes the new version without asking, the reports kept`,
            `${leavePrompts} prompts`);
      await context.close();
    }
    // Offline, the page kept for it still opens; a withdrawn page (its service worker replaced by
    // the withdrawing one, its files gone) goes, even offline.
    server.folder = first;
    const { page, context } = await freshPage();
    await page.goto(server.url + 'index.html');
    await ready(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.setOfflineMode(true);
    await page.reload();
    await ready(page);
    check(await build(page) === firstId, 'offline, the kept page opens');
    await page.setOfflineMode(false);
    const withdrawn = path.join(work, 'withdrawn');
    cpSync(path.join(first, 'sw-withdraw.js'), path.join(withdrawn, 'sw.js'));
    server.folder = withdrawn;
    const response = await page.reload();
    check(response.status() === 404, 'a page taken off the server is gone at the next load', String(response.status()));
    // The withdrawing worker reloads the tab, so a look may land mid-navigation: look again.
    const nothingKept = () => page.evaluate(async () => (await navigator.serviceWorker.getRegistrations()).length === 0 &&
                                                        (await caches.keys()).length === 0).catch(() => false);
    let withdrawnEverywhere = false;
    for (let look = 0; look < 100 && !withdrawnEverywhere; ++look) {
      withdrawnEverywhere = await nothingKept();
      if (!withdrawnEverywhere) await new Promise((resolve) => setTimeout(resolve, 200));
    }
    check(withdrawnEverywhere, 'the withdrawing service worker unregisters itself and leaves no kept copy');
    await page.setOfflineMode(true);
    const offline = await page.reload().catch(() => null);
    check(!offline || offline.status() !== 200, 'offline, a withdrawn page does not come back');
    await context.close();
    server.close();
  }

  const server = await serveFolder(pageFolder);
  const pageUrl = server.url + 'index.html';

  // 4, 5: one case at a time.
  {
    const { page, context } = await freshPage();
    page.on('dialog', (dialog) => dialog.accept());
    await page.goto(pageUrl);
    await ready(page);
    await page.focus('#memoComments');
    await page.keyboard.type('Patient A');
    await page.focus('#txtInput1');
    await typeAndCompute(page);
    check(await text(page, 'profileCaption') === 'Newest report: raw sums 20 (Retrospective) and 30 (Prospective)',
          'the chart says which raw sums it shows', await text(page, 'profileCaption'));
    // A rejected Compute, then a corrected entry: the message goes with the change.
    await page.click('#txtInput1', { clickCount: 3 });
    await page.keyboard.type('41');
    await page.keyboard.press('Enter');
    check((await text(page, 'message')).startsWith('INPUT ERROR'), 'a rejected entry is said');
    await page.keyboard.press('Backspace');
    check(await text(page, 'message') === '' && await text(page, 'status') === '',
          'the next change of the entry clears what was said', await text(page, 'message'));
    check((await text(page, 'profileCaption')).includes('20 (Retrospective)'), 'the chart still names the case it shows');
    // New case, keeping the reports.
    await chooseNewCase(page, 'keep');
    check(await value(page, 'txtInput1') === '' && await value(page, 'txtInput2') === '' &&
          await value(page, 'memoComments') === '', 'New case empties the entries and the notes');
    check((await value(page, 'memoResults')).includes('Patient A'), 'New case can keep the reports');
    check(await page.evaluate(() => document.activeElement.id) === 'txtInput1', 'New case puts the focus in field 1');
    await page.reload();
    await ready(page);
    check(await value(page, 'memoComments') === '' && await value(page, 'txtInput1') === '',
          'the emptied notes and entries stay empty after a reload');
    await typeAndCompute(page, '8', '40');
    check(!(await value(page, 'memoResults')).split('-'.repeat(36))[1].includes('Patient A'),
          'the next report does not carry the previous person\'s notes');
    // New case clearing the reports, and undoing it.
    await chooseNewCase(page, 'clear');
    check(await value(page, 'memoResults') === '' && await page.$$eval('#profile .scale', (s) => s.length) === 0,
          'New case can clear the reports too');
    await page.click('#cmdUndoClear');
    check((await value(page, 'memoResults')).includes('Patient A') &&
          await page.$$eval('#profile .scale', (s) => s.length) === 3, 'clearing the reports can be undone');
    check(await page.$eval('#cmdClear', (e) => e.textContent) === 'Clear results', 'Clear is named Clear results');
    // Printing with nothing to print says so instead of a blank page.
    await page.click('#cmdClear');
    const pdf = path.join(work, 'nothing.pdf');
    writeFileSync(pdf, await page.pdf({ format: 'A4' }));
    check(execFileSync('pdftotext', [pdf, '-']).toString().includes('There is no report to print.'),
          'printing without a report says so');
    await context.close();
  }

  // 6: a composed character (a dead key and its letter) gets no further than a typed one.
  {
    const { page, context } = await freshPage();
    await page.goto(pageUrl);
    await ready(page);
    await page.keyboard.type('2');
    const session = await page.createCDPSession();
    await session.send('Input.imeSetComposition', { text: '\u00b4', selectionStart: 1, selectionEnd: 1 });
    await session.send('Input.insertText', { text: '\u00e9' });
    await page.keyboard.type('5');
    check(await value(page, 'txtInput1') === '25', 'a composed é is taken back, the caret where it was',
          await value(page, 'txtInput1'));
    await session.send('Input.imeSetComposition', { text: '\u{1F600}', selectionStart: 2, selectionEnd: 2 });
    await session.send('Input.imeCommitComposition', {}).catch(() =>
      session.send('Input.insertText', { text: '\u{1F600}' }));
    check(await value(page, 'txtInput1') === '25', 'a composed emoji is taken back', await value(page, 'txtInput1'));
    check(await text(page, 'message') === 'INPUT ERROR\n\nEnter numeric data only.', 'the composition is refused with the message');
    await context.close();
  }

  // 3, 7, 8, 9: CSV files.
  {
    const { page, context } = await freshPage();
    let asked = 0;
    page.on('dialog', async (dialog) => { asked++; await dialog.accept(); });
    await page.goto(pageUrl);
    await ready(page);
    check(await page.$eval('label[for="csvDecimalComma"]', (e) => e.textContent) === 'Write figures with a decimal comma',
          'the decimal comma option says it governs what is written');
    // UTF-16 with its mark, as a spreadsheet saves "Unicode text": scored as zalk-score scores it.
    const utf16 = path.join(work, 'unicode.csv');
    writeFileSync(utf16, Buffer.concat([Buffer.from([0xff, 0xfe]),
                                        Buffer.from('name,retrospective,prospective\r\nJos\u00e9,20,30\r\n', 'utf16le')]));
    await (await page.$('#csvFile')).uploadFile(utf16);
    await page.waitForFunction(() => !document.getElementById('csvDownload').hidden ||
                                     document.getElementById('csvMessage').textContent !== '', { timeout: 60000 });
    const scored = await page.evaluate(async () =>
      new TextDecoder().decode(await (await fetch(document.getElementById('csvDownload').href)).arrayBuffer()));
    check(scored === zalk('--csv', utf16), 'a UTF-16 file is read and scored as zalk-score scores it', scored);
    // Leaving before the scored file is taken asks first; once it was taken, not.
    await page.reload();
    await ready(page);
    check(asked === 1, 'reloading with a scored file not yet downloaded asks first', String(asked));
    // The other delimiter is named, and the focus goes to what was said.
    const other = path.join(work, 'semicolons.csv');
    writeFileSync(other, 'retrospective;prospective\n20;30\n');
    await (await page.$('#csvFile')).uploadFile(other);
    await page.waitForFunction(() => document.getElementById('csvMessage').textContent !== '', { timeout: 60000 });
    check(await text(page, 'csvMessage') === 'semicolons.csv lacks the required columns retrospective and prospective ' +
          '(it has them when read with the delimiter \';\' instead of \',\')', 'a file in the other delimiter is named',
          await text(page, 'csvMessage'));
    check(await page.evaluate(() => document.activeElement.id) === 'csvMessage', 'the focus goes to the message');
    // A long run: its start is announced politely; a second file dropped on it is not lost in silence;
    // leaving in the middle of it asks first.
    const rows = 'retrospective,prospective\n' + '20,30\n'.repeat(1500000);
    const big = path.join(work, 'big.csv');
    writeFileSync(big, rows);
    asked = 0;
    await (await page.$('#csvFile')).uploadFile(big);
    await page.waitForFunction(() => !document.getElementById('csvRunning').hidden);
    check((await text(page, 'csvAnnounce')).startsWith('Scoring big.csv') &&
          await page.$eval('#csvAnnounce', (e) => e.getAttribute('aria-live')) === 'polite',
          'the start of a run is announced politely');
    await page.evaluate(() => {
      const transfer = new DataTransfer();
      transfer.items.add(new File(['retrospective,prospective\n'], 'second.csv', { type: 'text/csv' }));
      document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    });
    check((await text(page, 'csvMessage')).startsWith('second.csv was not scored: big.csv is still being scored'),
          'a file dropped during a run is told why it was not scored', await text(page, 'csvMessage'));
    await page.click('#txtInput1');
    await page.close({ runBeforeUnload: true });
    await wait(500);
    check(asked === 1, 'closing the tab in the middle of a run asks first', String(asked));
    await context.close();
  }

  // 10: a phone's width, and 400 % zoom (a 1280 px window, 320 CSS px wide).
  for (const [width, what] of [[320, '320 px'], [390, '390 px']]) {
    const { page, context } = await freshPage(width);
    await page.goto(pageUrl);
    await ready(page);
    await typeAndCompute(page);
    const smallest = await page.evaluate(() => {
      const chart = document.getElementById('profile');
      const scale = chart.getBoundingClientRect().width / chart.viewBox.baseVal.width;
      return Math.min(...[...chart.querySelectorAll('text')].map((t) => parseFloat(getComputedStyle(t).fontSize) * scale));
    });
    check(smallest >= 12, `${what}: the chart's text is at least 12 CSS px`, String(smallest));
    const report = await page.$eval('#memoResults', (e) => [e.scrollWidth - e.clientWidth, e.getBoundingClientRect().height]);
    check(report[0] <= 0 && report[1] <= 800, `${what}: the report scrolls one way only and fits the window`,
          JSON.stringify(report));
    await context.close();
  }
  server.close();
} finally {
  await browser.close();
  rmSync(work, { recursive: true, force: true });
}
finish();
