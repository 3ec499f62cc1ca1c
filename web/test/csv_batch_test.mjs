// Scoring a CSV file in the browser, through the page's own file input in Debian's headless
// chromium, against zalk-score --csv byte for byte: every file of a table (plain, rejected rows,
// quotes with delimiters and line breaks, a byte-order mark, CR-only line ends, decimal comma
// with ;, empty, header only, a missing and a duplicated column, a row over the size limit, a
// generated file of 100,000 rows). Also: the real download and its name, no request leaving the
// page while scoring, progress and Cancel on a large file, and the page opened from a file.
//   node csv_batch_test.mjs PAGE_FOLDER ZALK_SCORE
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchChromium } from './chromium.mjs';
import { serveFolder } from './static_server.mjs';

const [pageFolder, zalkScore] = process.argv.slice(2);
let failures = 0;
function check(condition, what, detail = '') {
  if (!condition) failures++;
  console.log(`${condition ? 'ok' : 'FAIL'}: ${what}${!condition && detail ? '\n' + detail : ''}`);
}
const work = mkdtempSync(path.join(tmpdir(), 'zalk-csv-page-'));

function rows(count, row) {
  const lines = ['id,retrospective,prospective,site'];
  for (let i = 1; i <= count; i++) lines.push(row(i));
  return lines.join('\n') + '\n';
}
const cases = [
  { name: 'plain.csv', content: 'id,retrospective,prospective\n1,20,30\n2,8,40\n' },
  { name: 'rejected.csv', content: 'retrospective,prospective,note\n41,30,a\nq,20,=1+1\n20,30,c\n20,30,c,extra\n' },
  { name: 'quoted.csv', content: 'note,Retrospective,PROSPECTIVE\n"a, b",20,30\n"two\nlines",21,"3""1"\n"open,20,30\n' },
  { name: 'bom.csv', content: '\uFEFFretrospective,prospective\r\n20,30\r\n\r\n8,40\r\n' },
  { name: 'cr-only.csv', content: 'retrospective,prospective\r20,30\r8,40\r' },
  { name: 'decimal-comma.csv', content: 'retrospective;prospective\n20,5;30\n20;30\n', decimalComma: true },
  { name: 'semicolon.csv', content: 'a;retrospective;prospective\nx;20;30\n', delimiter: ';' },
  { name: 'empty.csv', content: '' },
  { name: 'header-only.csv', content: 'retrospective,prospective\n' },
  { name: 'missing.csv', content: 'id,prospective\n1,30\n' },
  { name: 'duplicate.csv', content: 'retrospective,Retrospective,prospective\n1,2,3\n' },
  { name: 'long-row.csv', content: 'retrospective,prospective,note\n20,30,"' + 'x'.repeat((4 << 20) + 10) + '"\n8,40,n\n' },
  { name: 'big.csv', content: rows(100000, (i) => `${i},${8 + (i * 7) % 35},${8 + (i * 13) % 33},"clinic ${i % 17}, ward"`) },
];

// What the command line makes of a file: its output, summary line or problem, and exit status.
function commandLine(file, c) {
  const args = ['--csv', file];
  if (c.delimiter) args.push('--delimiter', c.delimiter);
  if (c.decimalComma) args.push('--decimal-comma');
  const run = spawnSync(zalkScore, args, { env: { LC_ALL: 'C' }, maxBuffer: 1 << 28 });
  return { out: run.stdout, err: run.stderr.toString(), status: run.status };
}

const browser = await launchChromium(['--lang=en-US']);
const server = await serveFolder(pageFolder);

async function openPage(url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  // A scored file not yet taken makes leaving ask first; these checks leave on purpose.
  page.on('dialog', (dialog) => dialog.accept());
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.ready === 'true', { timeout: 20000 });
  return { page, context };
}

// Sets the options as a user does, chooses the file, and waits for the download link or a message.
async function scoreThroughThePage(page, file, c) {
  if (Boolean(c.decimalComma) !== await page.$eval('#csvDecimalComma', (e) => e.checked)) await page.click('#csvDecimalComma');
  if (c.delimiter) await page.select('#csvDelimiter', c.delimiter);
  await page.$eval('#csvDownload', (e) => { e.hidden = true; });
  await (await page.$('#csvFile')).uploadFile(file);
  await page.waitForFunction(() => !document.getElementById('csvDownload').hidden ||
                                   document.getElementById('csvMessage').textContent !== '', { timeout: 120000 });
  return page.evaluate(async () => {
    const link = document.getElementById('csvDownload');
    const result = { summary: document.getElementById('csvSummary').textContent,
                     message: document.getElementById('csvMessage').textContent, name: null, bytes: null };
    if (!link.hidden) {
      result.name = link.download;
      const buffer = new Uint8Array(await (await fetch(link.href)).arrayBuffer());
      let binary = '';
      for (let i = 0; i < buffer.length; i += 0x8000) binary += String.fromCharCode(...buffer.subarray(i, i + 0x8000));
      result.bytes = btoa(binary);
    }
    return result;
  });
}

try {
  const { page, context } = await openPage(server.url + 'index.html');
  await page.setRequestInterception(true);
  let intercepting = true;
  const requests = [];
  page.on('request', (request) => {
    if (!intercepting) return;
    if (!/^(blob|data):/.test(request.url())) requests.push(request.url());
    request.continue();
  });
  for (const c of cases) {
    // Each case on a page in its initial state: the delimiter follows the decimal comma.
    await page.reload();
    await page.waitForFunction(() => document.body.dataset.ready === 'true');
    requests.length = 0;
    const file = path.join(work, c.name);
    writeFileSync(file, c.content);
    const expected = commandLine(file, c);
    const got = await scoreThroughThePage(page, file, c);
    if (expected.status === 3) {
      check(got.bytes === null && got.message === expected.err.replace('zalk-score: ' + file, c.name).trimEnd(),
            `${c.name}: the page says what the command line says, and offers nothing`,
            `page: ${JSON.stringify(got.message)}\ncommand line: ${JSON.stringify(expected.err)}`);
    } else {
      const bytes = Buffer.from(got.bytes ?? '', 'base64');
      check(bytes.equals(expected.out), `${c.name}: the download equals zalk-score --csv byte for byte`,
            `page ${bytes.length} bytes, command line ${expected.out.length} bytes`);
      check(got.summary === expected.err.replace(/^zalk-score: /, '').trimEnd(),
            `${c.name}: the summary is the command line's`, `${got.summary} / ${expected.err}`);
      check(got.name === c.name.replace(/\.csv$/, '') + '-scored.csv', `${c.name}: offered as ${got.name}`);
    }
    check(requests.length === 0, `${c.name}: no request left the page while scoring`, requests.join('\n'));
  }
  intercepting = false;
  await page.setRequestInterception(false);

  // The real download, as the browser saves it.
  const downloads = path.join(work, 'downloads');
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, browserContextId: context.id });
  await page.reload();
  await page.waitForFunction(() => document.body.dataset.ready === 'true');
  await (await page.$('#csvFile')).uploadFile(path.join(work, 'plain.csv'));
  await page.waitForSelector('#csvDownload:not([hidden])');
  check(await page.evaluate(() => document.activeElement.id) === 'csvDownload', 'the download link takes the focus');
  await page.keyboard.press('Enter');
  const saved = path.join(downloads, 'plain-scored.csv');
  for (let i = 0; i < 100 && !existsSync(saved); i++) await new Promise((r) => setTimeout(r, 100));
  check(existsSync(saved) && readFileSync(saved).equals(commandLine(path.join(work, 'plain.csv'), {}).out),
        'Enter on the link saves plain-scored.csv with the scored rows');

  // A large file: progress with rows done, then Cancel keeps nothing.
  const large = path.join(work, 'large.csv');
  writeFileSync(large, rows(1500000, (i) => `${i},${8 + (i * 7) % 33},${8 + (i * 13) % 33},x`));
  await (await page.$('#csvFile')).uploadFile(large);
  await page.waitForFunction(() => /rows$/.test(document.getElementById('csvRows').textContent), { timeout: 60000 });
  const progress = await page.$eval('#csvProgress', (e) => ({ value: e.value, max: e.max }));
  check(progress.value > 0 && progress.max > progress.value, 'a progress bar with rows done shows during a large file',
        JSON.stringify(progress));
  await page.click('#csvCancel');
  const afterCancel = await page.evaluate(() => ({
    summary: document.getElementById('csvSummary').textContent, running: !document.getElementById('csvRunning').hidden,
    offered: !document.getElementById('csvDownload').hidden }));
  check(/cancelled; nothing was kept/.test(afterCancel.summary) && !afterCancel.running && !afterCancel.offered,
        'Cancel stops the scoring and offers nothing', JSON.stringify(afterCancel));
  await context.close();

  // Opened from a file, with no server at all.
  const offline = await openPage(pathToFileURL(path.join(pageFolder, 'index.html')).href);
  const c = cases.find((x) => x.name === 'rejected.csv');
  const got = await scoreThroughThePage(offline.page, path.join(work, c.name), c);
  check(Buffer.from(got.bytes ?? '', 'base64').equals(commandLine(path.join(work, c.name), c).out),
        'from file://, the download equals zalk-score --csv');
  await offline.context.close();
} finally {
  await browser.close();
  server.close();
  rmSync(work, { recursive: true, force: true });
}
console.log(failures ? `${failures} check(s) failed` : 'all checks passed');
process.exit(failures ? 1 : 0);
