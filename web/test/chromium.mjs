// Debian's chromium, headless, as every page test and benchmark starts it: no sandbox (the tests
// may run as root), no GPU, nothing fetched in the background; `extra` adds flags of its own.
import puppeteer from 'puppeteer-core';

export function launchChromium(extra = []) {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', ...extra],
  });
}
