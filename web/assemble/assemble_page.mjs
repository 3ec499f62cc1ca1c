// Makes the page that is served: the engine's own texts (title, description, labels) written
// into the markup, so that the page reads whole from its first paint and even when the scorer
// cannot be loaded, and the loader inline, one request less before the scorer can start.
//   node assemble_page.mjs INDEX_HTML LOADER_JS ZALK_WASM OUTPUT_HTML
import { readFileSync, writeFileSync } from 'node:fs';
import { WASI } from 'node:wasi';

const [pagePath, loaderPath, wasmPath, outputPath] = process.argv.slice(2);
const wasi = new WASI({ version: 'preview1', args: [], env: {} });
const { instance } = await WebAssembly.instantiate(readFileSync(wasmPath), wasi.getImportObject());
wasi.initialize(instance);
const memory = () => new Uint8Array(instance.exports.memory.buffer);
const at = instance.exports.zalk_texts();
let end = at;
while (memory()[end]) end++;
const texts = JSON.parse(new TextDecoder().decode(memory().subarray(at, end)));

const escaped = (text) => text.replaceAll('&', '&amp;').replaceAll('<', '&lt;').replaceAll('>', '&gt;');
const fill = { '{{title}}': texts.title, '{{description}}': texts.description, '{{label1}}': texts.labels[0],
               '{{label2}}': texts.labels[1], '{{notesCaption}}': texts.notesCaption,
               '{{notesMaxLength}}': String(texts.notesMaxLength) };
let page = readFileSync(pagePath, 'utf8');
for (const [mark, text] of Object.entries(fill)) {
  if (!page.includes(mark)) throw new Error(`${pagePath} lost ${mark}`);
  page = page.replaceAll(mark, escaped(text));
}
const tag = '<script src="zalk.js"></script>';
if (!page.includes(tag)) throw new Error(`${pagePath} lost its loader tag`);
page = page.replace(tag, () => '<script id="loader">\n' + readFileSync(loaderPath, 'utf8') + '</script>');
writeFileSync(outputPath, page);
