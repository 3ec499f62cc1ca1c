import puppeteer from 'puppeteer-core';
import { serveFolder } from './static_server.mjs';
const server = await serveFolder('/work/main/web/dist');
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox'] });
for (let run = 0; run < 4; run++) {
const context = await browser.createBrowserContext();
const page = await context.newPage();
await page.setCacheEnabled(false);
await page.goto(server.url + 'index.html');
await page.waitForFunction(() => document.body.dataset.ready === 'true');
console.log(await page.evaluate(() => performance.getEntriesByType('resource').map((e) => `${e.name.split('/').pop()} ${e.startTime.toFixed(0)}-${e.responseEnd.toFixed(0)}`).concat(performance.getEntriesByType('mark').map((m) => `${m.name} ${m.startTime.toFixed(0)}`)).concat([`resp ${performance.getEntriesByType('navigation')[0].responseEnd.toFixed(0)} dcl ${performance.getEntriesByType('navigation')[0].domContentLoadedEventEnd.toFixed(0)} ready ${window.zalkReadyAt.toFixed(0)}`]).join(' | ')));
await context.close();
}
await browser.close(); server.close();
