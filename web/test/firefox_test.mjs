// The page in Debian's Firefox ESR (headless, driven over WebDriver BiDi) with real key events:
// the main road gives exactly zalk-score's report, the key filter holds for typed and composed
// characters, a reload keeps the reports, the page opens and scores with its server gone after
// one visit, and a CSV file's download equals zalk-score --csv.
//   node firefox_test.mjs PAGE_FOLDER ZALK_SCORE
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { checker, ready, typeAndCompute, zalkScoreOf } from './checks.mjs';
import { serveFolder } from './static_server.mjs';

const [pageFolder, zalkScore] = process.argv.slice(2);
const { check, finish } = checker();
const zalk = zalkScoreOf(zalkScore);
const work = mkdtempSync(path.join(tmpdir(), 'zalk-firefox-'));
const value = (page, id) => page.$eval('#' + id, (e) => e.value);

const browser = await puppeteer.launch({
  browser: 'firefox',
  executablePath: process.env.FIREFOX ?? '/usr/bin/firefox-esr',
  headless: true,
  extraPrefsFirefox: { 'intl.accept_languages': 'en-US', 'intl.locale.requested': 'en-US' },
});
const server = await serveFolder(pageFolder);
const pageUrl = server.url + 'index.html';

try {
  const page = await browser.newPage();
  page.on('dialog', (dialog) => dialog.accept());
  await page.goto(pageUrl);
  await ready(page);
  check(await page.evaluate(() => document.activeElement.id) === 'txtInput1', 'the focus starts in field 1');

  // The key filter, for a typed letter and a typed emoji (which Firefox types as a composition).
  await page.keyboard.type('2q');
  await page.keyboard.sendCharacter('\u{1F600}');
  await page.keyboard.type('0');
  check(await value(page, 'txtInput1') === '20', 'a letter and an emoji are not typed into a field',
        await value(page, 'txtInput1'));
  check(await page.$eval('#message', (e) => e.textContent) === '', 'the next accepted key clears the message');
  await page.$eval('#txtInput1', (e) => { e.value = ''; });
  await page.focus('#txtInput1');

  // The main road.
  await typeAndCompute(page);
  check(await value(page, 'memoResults') + '\n' === zalk('20', '30'), 'Enter shows exactly zalk-score 20 30');
  check(await page.$$eval('#profileTable tbody tr', (rows) => rows.length) === 3, 'the chart\'s figures stand in a table');

  // A reload keeps the reports and the entries.
  const report = await value(page, 'memoResults');
  await page.reload();
  await ready(page);
  const afterReload = { report: await value(page, 'memoResults'), entry: await value(page, 'txtInput1') };
  check(afterReload.report === report && afterReload.entry === '20', 'a reload keeps the reports and the entries',
        JSON.stringify(afterReload));

  // A CSV file, its download byte for byte zalk-score --csv's.
  const csv = path.join(work, 'cases.csv');
  writeFileSync(csv, 'id,retrospective,prospective\n1,20,30\n2,41,30\n3,8,40\n');
  await (await page.$('#csvFile')).uploadFile(csv);
  await page.waitForFunction(() => !document.getElementById('csvDownload').hidden, { timeout: 60000 });
  const scored = await page.evaluate(async () =>
    new TextDecoder().decode(await (await fetch(document.getElementById('csvDownload').href)).arrayBuffer()));
  let expected = '';
  try {
    expected = zalk('--csv', csv);
  } catch (rejectedRows) {
    expected = rejectedRows.stdout.toString();
  }
  check(scored === expected, 'the scored CSV equals zalk-score --csv', scored);

  // After this visit the page opens and scores with its server gone.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();
  await ready(page);
  server.close();
  server.closeAllConnections?.();
  const offline = await browser.newPage();
  offline.on('dialog', (dialog) => dialog.accept());
  await offline.goto(pageUrl);
  await ready(offline);
  await offline.$eval('#txtInput1', (e) => { e.value = ''; });
  await offline.$eval('#txtInput2', (e) => { e.value = ''; });
  await offline.focus('#txtInput1');
  await typeAndCompute(offline, '8', '40');
  check((await value(offline, 'memoResults')).endsWith(zalk('8', '40').trimEnd()), 'with the server gone, the page opens and scores');
} finally {
  await browser.close();
  server.close();
  rmSync(work, { recursive: true, force: true });
}
finish();
