// How long the page takes to score a generated CSV file of 100,000 and 1,000,000 rows through
// its file input, in Debian's headless chromium (from choosing the file to the download being
// offered), and the renderer's peak memory meanwhile (the page and its worker live there),
// against zalk-score --csv on the same file. Medians of RUNS (default 3).
//   node csv_bench.mjs PAGE_FOLDER ZALK_SCORE [RUNS]
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { launchChromium } from '../test/chromium.mjs';
import { serveFolder } from '../test/static_server.mjs';

const [pageFolder, zalkScore, runsText] = process.argv.slice(2);
const runs = Number(runsText ?? 3);
const work = mkdtempSync(path.join(tmpdir(), 'zalk-csv-bench-'));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Resident memory of this browser's renderer processes (known by its profile folder), in MB.
function rendererMemory(browserPid) {
  const profile = /--user-data-dir=[^\0]+/.exec(readFileSync(`/proc/${browserPid}/cmdline`, 'utf8'))[0];
  let total = 0;
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const command = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      if (!command.includes('--type=renderer') || !command.includes(profile)) continue;
      total += Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))[1]) / 1024;
    } catch { /* gone meanwhile */ }
  }
  return total;
}

const browser = await launchChromium(['--renderer-process-limit=1']);
const server = await serveFolder(pageFolder);
try {
  for (const rows of (process.env.ROWS ?? "100000,1000000").split(",").map(Number)) {
    const file = path.join(work, `rows-${rows}.csv`);
    const lines = ['id,retrospective,prospective,site'];
    for (let i = 1; i <= rows; i++) lines.push(`${i},${8 + (i * 7) % 33},${8 + (i * 13) % 33},"clinic ${i % 17}, ward"`);
    writeFileSync(file, lines.join('\n') + '\n');
    const times = [], peaks = [], commandTimes = [];
    for (let run = 0; run < runs; run++) {
      const started = process.hrtime.bigint();
      spawnSync(zalkScore, ['--csv', file, '--output', path.join(work, 'out.csv'), '--quiet']);
      commandTimes.push(Number(process.hrtime.bigint() - started) / 1e6);
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.goto(server.url + 'index.html');
      await page.waitForFunction(() => document.body.dataset.ready === 'true');
      const before = rendererMemory(browser.process().pid);
      let peak = before;
      const sampler = setInterval(() => { peak = Math.max(peak, rendererMemory(browser.process().pid)); }, 50);
      const input = await page.$('#csvFile');
      await input.uploadFile(file);
      const took = await page.evaluate(() => new Promise((resolve) => {
        const started = performance.now();
        const link = document.getElementById('csvDownload');
        new MutationObserver(() => { if (!link.hidden) resolve(performance.now() - started); })
          .observe(link, { attributes: true });
      }));
      clearInterval(sampler);
      times.push(took);
      peaks.push(peak - before);
      await context.close();
    }
    console.log(`${rows} rows (${Math.round(readFileSync(file).length / 1e6)} MB): page ${median(times).toFixed(0)} ms, ` +
                `renderer memory +${median(peaks).toFixed(0)} MB at its peak; zalk-score --csv ${median(commandTimes).toFixed(0)} ms ` +
                `(medians of ${runs})`);
  }
} finally {
  await browser.close();
  server.close();
  rmSync(work, { recursive: true, force: true });
}
