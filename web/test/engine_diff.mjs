// Differential test: the engine built to WebAssembly (run in Node's WASI) and zalk-score give the
// same report text and the same messages, for every whole-number pair from 8 to 40 and a table of
// odd accepted and rejected entries.
//   node engine_diff.mjs WASM ZALK_SCORE
import { readFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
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

const cases = [];
for (let r = 8; r <= 40; r++) for (let p = 8; p <= 40; p++) cases.push([String(r), String(p)]);
const odd = ['', '41', '7', '7.5', '40.5', '40.999', '020', ' 25', '2 5', '-', '.', '5.', '.5', '-5', ' -5', '5-',
             '--5', '1.2.3', '-1.2.3', '1e3', '+5', '12a', '\t5', 'é', '0.12345678901234', '99999999', '   '];
for (const e of odd) { cases.push([e, '30']); cases.push(['20', e]); }
cases.push(['20', '30', ['first note', 'second note']]);

let differences = 0;
for (const [r, p, notes] of cases) {
  const web = score(r, p, (notes ?? []).join('\n'));
  const native = zalk(r, p, notes ?? []);
  const webText = web.accepted ? web.lines.join('\n') + '\n' : '';
  const webMessage = web.accepted ? '' : web.message.replaceAll('\r', '\n') + '\n';
  if (webText !== native.out || webMessage !== native.err || web.accepted !== (native.status === 0)) {
    if (differences++ < 5) console.log(`difference for [${r}] [${p}]:\n web: ${JSON.stringify(webText || webMessage)}\n zalk-score: ${JSON.stringify(native.out || native.err)}`);
  }
}
console.log(`${cases.length} cases, ${differences} differences`);
process.exit(differences === 0 ? 0 : 1);
