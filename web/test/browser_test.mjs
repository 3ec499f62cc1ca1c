// The page in Debian's chromium (headless), driven as a user would: typing 20 and 30 and pressing
// Compute shows exactly the report zalk-score prints; 41 gives the desktop program's message; the
// chart's points stand at the T scores; Tab follows the worksheet's order; and the page asks
// nothing of the network.
//   node browser_test.mjs PAGE_FOLDER ZALK_SCORE
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchChromium } from './chromium.mjs';

const [pageFolder, zalkScore] = process.argv.slice(2);
const pageUrl = pathToFileURL(path.resolve(pageFolder, 'index.html')).href;
let failures = 0;
function check(condition, what, detail = '') {
  if (!condition) {
    failures++;
    console.log(`FAIL: ${what}${detail ? '\n' + detail : ''}`);
  } else {
    console.log(`ok: ${what}`);
  }
}
function zalk(...args) {
  try {
    return { out: execFileSync(zalkScore, args, { env: { LC_ALL: 'C' }, stdio: ['ignore', 'pipe', 'pipe'] }).toString(), err: '' };
  } catch (e) {
    return { out: e.stdout.toString(), err: e.stderr.toString() };
  }
}

const browser = await launchChromium(['--disable-quic', '--disable-sync', '--lang=en-US']);
try {
  const page = await browser.newPage();
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  const started = Date.now();
  await page.goto(pageUrl);
  await page.waitForSelector('body[data-ready]');
  const ready = Date.now() - started;

  // Labels are tied to their fields and read as the worksheet's.
  const labels = await page.$$eval('label[for]', (all) => all.map((l) => [l.htmlFor, l.textContent]));
  check(JSON.stringify(labels.slice(0, 2)) === JSON.stringify([
    ['txtInput1', "Individual's sum of raw scores for proxy-ratings on the RETROSPECTIVE scale:"],
    ['txtInput2', "Individual's sum of raw scores for proxy-ratings on the PROSPECTIVE scale  :"]]),
    'the two fields carry the worksheet\'s labels', JSON.stringify(labels));

  // Keyboard first: the focus starts in field 1, Tab goes on as in the worksheet.
  check(await page.evaluate(() => document.activeElement.id) === 'txtInput1', 'the focus starts in field 1');
  await page.keyboard.type('20');
  await page.keyboard.press('Tab');
  check(await page.evaluate(() => document.activeElement.id) === 'txtInput2', 'Tab goes from field 1 to field 2');
  await page.keyboard.type('30');
  // Enter in a field computes.
  const computeStarted = Date.now();
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.getElementById('memoResults').value.length > 0);
  const firstResult = Date.now() - started;
  const computeTime = Date.now() - computeStarted;
  const report = await page.$eval('#memoResults', (e) => e.value);
  const expected = zalk('20', '30').out;
  check(report + '\n' === expected, 'Compute shows exactly the report zalk-score 20 30 prints', JSON.stringify(report));
  check(report.split('\n').length === 24, 'the report has 24 lines');

  // The chart: each point at its T score, read off the drawn positions against the axis' ticks.
  const drawn = await page.evaluate(() => {
    const ticks = [...document.querySelectorAll('#profile text.tick')].map((t) => [Number(t.textContent), Number(t.getAttribute('x'))]);
    const circles = [...document.querySelectorAll('#profile circle')].map((c) => Number(c.getAttribute('cx')));
    const bars = [...document.querySelectorAll('#profile line.limits')].map((l) => [Number(l.getAttribute('x1')), Number(l.getAttribute('x2'))]);
    return { ticks, circles, bars };
  });
  const [t0, x0] = drawn.ticks[0];
  const [t1, x1] = drawn.ticks[drawn.ticks.length - 1];
  const tAt = (x) => t0 + ((x - x0) / (x1 - x0)) * (t1 - t0);
  const shown = drawn.circles.map((x) => Math.round(tAt(x) * 10) / 10);
  check(JSON.stringify(shown) === JSON.stringify([43, 31, 36]), 'the points stand at T 43, 31 and 36', JSON.stringify(shown));
  const limits = drawn.bars.map(([a, b]) => [Math.round(tAt(a)), Math.round(tAt(b))]);
  check(JSON.stringify(limits) === JSON.stringify([[38, 51], [27, 40], [32, 42]]), 'the bars span the 95% limits', JSON.stringify(limits));

  await page.focus('#txtInput2');
  const order = [];
  for (let i = 0; i < 2; i++) {
    await page.keyboard.press('Tab');
    order.push(await page.evaluate(() => document.activeElement.id));
  }
  check(order.join() === 'memoComments,cmdCompute', 'Tab goes on from field 2 to the notes and Compute', order.join());

  // Save downloads the report as text with CR LF line ends.
  const downloads = mkdtempSync(path.join(tmpdir(), 'zalk-downloads-'));
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.click('#cmdSave');
  const saved = path.join(downloads, 'results.txt');
  for (let i = 0; i < 100 && !existsSync(saved); i++) await new Promise((r) => setTimeout(r, 50));
  check(existsSync(saved) && readFileSync(saved, 'latin1') === expected.slice(0, -1).replaceAll('\n', '\r\n'),
        'Save downloads results.txt with CR LF line ends');
  rmSync(downloads, { recursive: true, force: true });

  // A second Compute adds a report below a separator; Clear empties the results.
  await page.click('#cmdCompute');
  const twice = await page.$eval('#memoResults', (e) => e.value.split('\n'));
  check(twice.length === 49 && twice[24] === '-'.repeat(36), 'a second Compute appends below the separator');

  // 41 is refused with the desktop program's message, and the focus goes back to field 1.
  await page.click('#txtInput1', { clickCount: 3 });
  await page.keyboard.type('41');
  await page.click('#cmdCompute');
  const message = await page.$eval('#message', (e) => e.textContent);
  check(message + '\n' === zalk('41', '30').err, 'a rejected 41 gives the desktop program\'s message', JSON.stringify(message));
  check(await page.evaluate(() => document.activeElement.id) === 'txtInput1', 'the focus returns to field 1');
  check((await page.$eval('#message', (e) => e.getAttribute('role'))) === 'alert', 'the message is announced as an alert');

  // The key filter refuses a letter with the same message as the worksheet.
  await page.focus('#txtInput2');
  await page.keyboard.type('a');
  check((await page.$eval('#txtInput2', (e) => e.value)) === '30', 'a letter is not typed into a field');
  check((await page.$eval('#message', (e) => e.textContent)) === 'INPUT ERROR\n\nEnter numeric data only.', 'the key filter says why');

  await page.click('#cmdClear');
  check((await page.$eval('#memoResults', (e) => e.value)) === '', 'Clear empties the results');

  const foreign = requests.filter((url) => !url.startsWith('file://'));
  check(foreign.length === 0, 'the page asks nothing of the network', foreign.join('\n'));
  const size = statSync(path.join(pageFolder, 'index.html')).size;
  console.log(`page size (HTML with its loader and the module): ${size} bytes; ready ${ready} ms after load began; first result ${firstResult} ms after load began (Compute itself ${computeTime} ms)`);
} finally {
  await browser.close();
}
process.exit(failures === 0 ? 0 : 1);
