// Differential test: the engine built to WebAssembly (run in Node's WASI) and zalk-score give the
// same scored table, byte for byte, for one CSV file of every whole-number pair from 8 to 40 and
// a table of odd accepted and rejected entries; and the same report text and messages for those
// odd entries, a few whole pairs and a case with notes, one zalk-score run each.
//   node engine_diff.mjs WASM ZALK_SCORE
import { readFileSync } from 'node:fs';
import { execFileSync, spawnSync } from 'node:child_process';
import { WASI } from 'node:wasi';

const [wasmPath, zalkScore] = process.argv.slice(2);
const wasi = new WASI({ version: 'preview1', args: [], env: {} });
const { instance } = await WebAssembly.instantiate(readFileSync(wasmPath), wasi.getImportObject());
wasi.initialize(instance);
const engine = instance.exports;

function passIn(text) {
  const bytes = new TextEncoder().encode(text);
  const at = engine.zalk_alloc(bytes.length);
  new Uint8Array(engine.memory.buffer, at, bytes.length + 1).set([...bytes, 0]);
  return at;
}
function takeOut(at) {
  const memory = new Uint8Array(engine.memory.buffer);
  let end = at;
  while (memory[end]) end++;
  return new TextDecoder().decode(memory.subarray(at, end));
}
function score(r, p, notes = '') {
  const args = [r, p, notes, '.'].map(passIn);
  const json = takeOut(engine.zalk_score(...args, 0));
  args.forEach((at) => engine.zalk_free(at));
  return JSON.parse(json);
}
function zalk(r, p, notes = []) {
  const args = [...notes.flatMap((n) => ['--notes', n]), '--', r, p];
  try {
    return { status: 0, out: execFileSync(zalkScore, args, { env: { LC_ALL: 'C' }, stdio: ['ignore', 'pipe', 'pipe'] }).toString(), err: '' };
  } catch (e) {
    return { status: e.status, out: e.stdout.toString(), err: e.stderr.toString() };
  }
}

function csvCell(text) {
  return /[",\r\n]/.test(text) ? `"${text.replaceAll('"', '""')}"` : text;
}
function batchInWasm(csv) {
  engine.zalk_batch_start(','.charCodeAt(0), 0);
  const bytes = new TextEncoder().encode(csv);
  const at = engine.zalk_alloc(bytes.length);
  new Uint8Array(engine.memory.buffer, at, bytes.length).set(bytes);
  engine.zalk_batch_feed(at, bytes.length);
  engine.zalk_free(at);
  const finished = JSON.parse(takeOut(engine.zalk_batch_finish()));
  const out = new Uint8Array(engine.memory.buffer, engine.zalk_batch_output(), engine.zalk_batch_output_size());
  return { out: Buffer.from(out).toString('latin1'), summary: finished.summary };
}
function batchInZalkScore(csv) {
  const run = spawnSync(zalkScore, ['--csv', '-', '--quiet'], { input: csv, env: { LC_ALL: 'C' } });
  return { out: run.stdout.toString('latin1'), err: run.stderr.toString() };
}

const pairs = [];
for (let r = 8; r <= 40; r++) for (let p = 8; p <= 40; p++) pairs.push([String(r), String(p)]);
const odd = ['', '41', '7', '7.5', '40.5', '40.999', '020', ' 25', '2 5', '-', '.', '5.', '.5', '-5', ' -5', '5-',
             '--5', '1.2.3', '-1.2.3', '1e3', '+5', '12a', '\t5', 'é', '0.12345678901234', '99999999', '   '];
const oddCases = odd.flatMap((e) => [[e, '30'], ['20', e]]);

let differences = 0;
function differs(what, web, native) {
  if (differences++ < 5) console.log(`difference for ${what}:\n web: ${JSON.stringify(web)}\n zalk-score: ${JSON.stringify(native)}`);
}

const csv = 'retrospective,prospective\r\n' +
  [...pairs, ...oddCases].map(([r, p]) => `${csvCell(r)},${csvCell(p)}\r\n`).join('');
const web = batchInWasm(csv);
const native = batchInZalkScore(csv);
if (web.out !== native.out) differs('the CSV table', web.out.slice(0, 300), native.out.slice(0, 300));
if (native.err !== `zalk-score: ${web.summary}\n`) differs('the CSV summary', web.summary, native.err);
const rows = native.out.split('\r\n').length - 2;
if (rows !== pairs.length + oddCases.length) differs('the number of rows', pairs.length + oddCases.length, rows);

const cases = [...oddCases, ['8', '8'], ['8', '40'], ['40', '8'], ['40', '40'], ['20', '30'], ['24', '24'],
               ['20', '30', ['first note', 'second note']]];
for (const [r, p, notes] of cases) {
  const web = score(r, p, (notes ?? []).join('\n'));
  const native = zalk(r, p, notes ?? []);
  const webText = web.accepted ? web.lines.join('\n') + '\n' : '';
  const webMessage = web.accepted ? '' : web.message.replaceAll('\r', '\n') + '\n';
  if (webText !== native.out || webMessage !== native.err || web.accepted !== (native.status === 0))
    differs(`[${r}] [${p}]`, webText || webMessage, native.out || native.err);
}
console.log(`${pairs.length + oddCases.length} rows in one table, ${cases.length} single cases, ${differences} differences`);
process.exit(differences === 0 ? 0 : 1);
