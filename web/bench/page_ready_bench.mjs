// How long the page takes to be ready to score (scorer loaded, inputs enabled), against a floor
// page: the same markup without the scorer (the module and the inline loader taken out), saying
// it is ready from a script at the end of its body. Fresh tabs with the cache off in Debian's
// headless chromium, the two pages alternating, medians of the runs; over file:// and over http
// from a local server. Also Enter → report.
//   node page_ready_bench.mjs PAGE_FOLDER [RUNS] [EARLIER_PAGE_FOLDER]
// With an earlier build of the page, that one is timed in the same run, alternating too.
import { mkdtempSync, readFileSync, rmSync, writeFileSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchChromium } from '../test/chromium.mjs';
import { serveFolder } from '../test/static_server.mjs';

const [pageFolder, runsText, earlierFolder] = process.argv.slice(2);
const runs = Number(runsText ?? 10);
const floorFolder = mkdtempSync(path.join(tmpdir(), 'zalk-floor-'));
const markup = readFileSync(path.join(pageFolder, 'index.html'), 'utf8')
  .replace(/<!-- The scorer's module[\s\S]*?<\/script>/, '')
  .replace(/<script id="loader">[\s\S]*<\/script>/,
           '<script>document.body.dataset.ready = "true"; window.zalkReadyAt = performance.now();</script>');
if (markup.includes('id="scorerModule"') || markup.includes('id="loader"'))
  throw new Error('the floor page still holds the scorer: the page\'s markup changed');
writeFileSync(path.join(floorFolder, 'index.html'), markup);

const median = (values) => { const s = [...values].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
// The spread shows how much of a ratio is the machine: a floor's tabs alone vary widely.
const range = (values) => `${Math.min(...values).toFixed(0)}-${Math.max(...values).toFixed(0)}`;
const browser = await launchChromium([]);
// A closed tab's process winds down for a while; the next tab is timed once it has, so that
// neither page pays for the other's teardown on a machine with few cores.
async function closeAndSettle(context) {
  await context.close();
  await new Promise((resolve) => setTimeout(resolve, 250));
}
async function readyTime(url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setCacheEnabled(false);
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.ready);
  // An earlier page wrote its ready time into the flag itself.
  const at = await page.evaluate(() => window.zalkReadyAt ?? Number(document.body.dataset.ready));
  await closeAndSettle(context);
  return at;
}
async function computeTime(url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.ready === 'true');
  // A user types into a page they see (drawn once it can score, so its first frame comes just
  // after), at a fast typist's pace; then Enter is timed.
  await page.evaluate(() => new Promise((shown) => requestAnimationFrame(() => setTimeout(shown, 0))));
  await page.type('#txtInput1', '20', { delay: 120 });
  await page.type('#txtInput2', '30', { delay: 120 });
  const took = await page.evaluate(() => new Promise((resolve) => {
    const results = document.getElementById('memoResults');
    const started = performance.now();
    new MutationObserver(() => {}).observe(results, { attributes: true });
    document.getElementById('txtInput2').dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
    document.getElementById('worksheet').requestSubmit();
    requestAnimationFrame(() => resolve(performance.now() - started));
  }));
  await closeAndSettle(context);
  return took;
}
const server = await serveFolder(pageFolder);
const floorServer = await serveFolder(floorFolder);
const earlierServer = earlierFolder ? await serveFolder(earlierFolder) : null;
try {
  const fileUrl = (folder) => pathToFileURL(path.join(folder, 'index.html')).href;
  for (const [name, page, floor, earlier] of [
    ['file://', fileUrl(pageFolder), fileUrl(floorFolder), earlierFolder && fileUrl(earlierFolder)],
    ['http', server.url + 'index.html', floorServer.url + 'index.html', earlierServer && earlierServer.url + 'index.html']]) {
    const pageTimes = [], floorTimes = [], earlierTimes = [];
    for (let i = 0; i < runs; i++) {
      floorTimes.push(await readyTime(floor));
      pageTimes.push(await readyTime(page));
      if (earlier) earlierTimes.push(await readyTime(earlier));
    }
    const p = median(pageTimes), f = median(floorTimes);
    let line = `${name}: page ready ${p.toFixed(1)} ms, floor ${f.toFixed(1)} ms, ratio ${(p / f).toFixed(2)}`;
    if (earlier) line += `; earlier page ${median(earlierTimes).toFixed(1)} ms, ratio ${(median(earlierTimes) / f).toFixed(2)}`;
    console.log(`${line} (medians of ${runs}; page ${range(pageTimes)} ms, floor ${range(floorTimes)} ms)`);
  }
  const computes = [];
  for (let i = 0; i < runs; i++) computes.push(await computeTime(server.url + 'index.html'));
  console.log(`Compute → report shown (next frame): median ${median(computes).toFixed(1)} ms`);
  console.log(`page with its loader and the module: ${statSync(path.join(pageFolder, 'index.html')).size} bytes`);
} finally {
  await browser.close();
  server.close();
  floorServer.close();
  earlierServer?.close();
  rmSync(floorFolder, { recursive: true, force: true });
}
