// What every page test shares: checks that say ok or FAIL with what was seen, zalk-score run as
// the reference, and the page's own signs of being ready.
import { execFileSync } from 'node:child_process';

export function checker() {
  let failures = 0;
  return {
    check(condition, what, detail = '') {
      if (!condition) failures++;
      console.log(`${condition ? 'ok' : 'FAIL'}: ${what}${!condition && detail ? '\n' + detail : ''}`);
    },
    finish() {
      console.log(`${failures === 0 ? 'all' : failures} ${failures === 0 ? 'checks passed' : 'checks failed'}`);
      process.exit(failures === 0 ? 0 : 1);
    },
  };
}

// zalk-score's standard output for `args`, in the C locale.
export const zalkScoreOf = (binary) => (...args) =>
  execFileSync(binary, args, { env: { LC_ALL: 'C' }, stdio: ['ignore', 'pipe', 'ignore'] }).toString();

// The page has started. A loading page whose frame the browser replaces under it (a reload moved
// to a new renderer process) is looked at again in its new frame; a page that never starts still
// fails.
export async function ready(page) {
  const started = () => page.waitForFunction(() => document.body.dataset.ready === 'true', { timeout: 20000 });
  try {
    await started();
  } catch (error) {
    if (!String(error).includes('detached')) throw error;
    await started();
  }
}

export const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// As a user does it: the two entries, Tab between them, Enter, from field 1.
export async function typeAndCompute(page, retrospective = '20', prospective = '30') {
  await page.keyboard.type(retrospective);
  await page.keyboard.press('Tab');
  await page.keyboard.type(prospective);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.getElementById('memoResults').value.length > 0);
}
