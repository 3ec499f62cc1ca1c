// Makes the folder that is served: one page that holds all it needs to score, from a server or
// from a file: the engine's own texts (title, description, labels) written into the markup, so
// that it reads whole from its first paint and even when the scorer cannot be loaded; the module
// (base64) just before the loader, which is inline; the CSV worker's script as text. Beside it the
// manifest, the icons, and the service worker with a cache named after what it holds (and one
// that withdraws the page).
//   node assemble_page.mjs SOURCE_FOLDER ZALK_WASM ICON_FOLDER OUTPUT_FOLDER
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { WASI } from 'node:wasi';

const [sourceFolder, wasmPath, iconFolder, outputFolder] = process.argv.slice(2);
const source = (name) => path.join(sourceFolder, name);
const output = (name) => path.join(outputFolder, name);
const wasm = readFileSync(wasmPath);

const wasi = new WASI({ version: 'preview1', args: [], env: {} });
const { instance } = await WebAssembly.instantiate(wasm, wasi.getImportObject());
wasi.initialize(instance);
const memory = () => new Uint8Array(instance.exports.memory.buffer);
const at = instance.exports.zalk_texts();
let end = at;
while (memory()[end]) end++;
const texts = JSON.parse(new TextDecoder().decode(memory().subarray(at, end)));

// Characters beyond ASCII as references: a page that is all ASCII is decoded on the browser's
// fast path, and this one is read whole before it can score.
const escaped = (text) => text.replaceAll('&', '&amp;').replaceAll('<', '&lt;').replaceAll('>', '&gt;')
  .replace(/[^\x00-\x7f]/gu, (c) => `&#x${c.codePointAt(0).toString(16)};`);
const fill = { '{{title}}': texts.title, '{{description}}': texts.description, '{{label1}}': texts.labels[0],
               '{{label2}}': texts.labels[1], '{{notesCaption}}': texts.notesCaption,
               '{{notesMaxLength}}': String(texts.notesMaxLength), '{{module}}': wasm.toString('base64') };
let page = readFileSync(source('index.html'), 'utf8');
for (const [mark, text] of Object.entries(fill)) {
  if (!page.includes(mark)) throw new Error(`index.html lost ${mark}`);
  page = page.replaceAll(mark, escaped(text));
}
const tag = '<script src="zalk.js"></script>';
if (!page.includes(tag)) throw new Error('index.html lost its loader tag');
const engineScript = readFileSync(source('engine.js'), 'utf8');
// The CSV worker's script travels in the page as text: a worker made from it works from a file
// as well as from a server.
const workerScript = engineScript + readFileSync(source('csv_worker.js'), 'utf8');
for (const script of [engineScript, workerScript])
  if (script.includes('</script')) throw new Error('a script would end its tag early');
page = page.replace(tag, () => '<script id="csvWorkerSource" type="text/plain">\n' + workerScript + '</script>\n' +
                             '<script id="loader">\n' + engineScript + readFileSync(source('zalk.js'), 'utf8') +
                             '</script>');

// The build's name, for the offline copy and for the page itself (a tab learns so that a newer
// build has taken over): taken from the page before the name is written into it.
const buildId = createHash('sha256').update(page).digest('hex').slice(0, 16);
if (!page.includes('{{build}}')) throw new Error('index.html lost {{build}}');
page = page.replace('{{build}}', buildId);

const beyondAscii = page.match(/[^\x00-\x7f]/u);
if (beyondAscii) throw new Error(`index.html holds ${beyondAscii[0]}: write it as a reference or an escape`);

mkdirSync(path.join(outputFolder, 'icons'), { recursive: true });
writeFileSync(output('index.html'), page);
copyFileSync(source('manifest.webmanifest'), output('manifest.webmanifest'));
for (const size of [48, 128, 256])
  copyFileSync(path.join(iconFolder, `ziredevev-${size}.png`), output(`icons/ziredevev-${size}.png`));
// A new build replaces the old offline copy; the withdrawing service worker is there for an
// operator to put in its place (see the README).
writeFileSync(output('sw.js'), readFileSync(source('sw.js'), 'utf8').replace('@BUILD_ID@', buildId));
copyFileSync(source('sw-withdraw.js'), output('sw-withdraw.js'));
