// Scores a CSV file off the page's thread with the page's own engine, as zalk-score --csv does:
// the file is read a chunk at a time, the scored rows are kept as they are made (in the
// browser's own storage for large data, not in this script's memory), and the page hears how far
// it has got. Nothing leaves the computer.
'use strict';

const Chunk = 1 << 20;
const ProgressEvery = 100; // ms

onmessage = async ({ data }) => {
  const { module, file, delimiter, decimalComma } = data;
  const engine = instantiateEngine(module);
  engine.zalk_batch_start(delimiter.charCodeAt(0), decimalComma ? 1 : 0);
  const buffer = engine.zalk_alloc(Chunk);
  let output = new Blob([]);
  const takeOutput = () => {
    const size = engine.zalk_batch_output_size();
    if (size === 0) return;
    const part = new Uint8Array(engine.memory.buffer, engine.zalk_batch_output(), size).slice();
    engine.zalk_batch_output_taken();
    output = new Blob([output, part]);
  };
  let reported = 0;
  for (let at = 0; at < file.size; at += Chunk) {
    const bytes = new Uint8Array(await file.slice(at, at + Chunk).arrayBuffer());
    new Uint8Array(engine.memory.buffer, buffer, bytes.length).set(bytes);
    engine.zalk_batch_feed(buffer, bytes.length);
    takeOutput();
    const status = engineJson(engine, engine.zalk_batch_status());
    if (status.stopped) break;
    if (performance.now() - reported > ProgressEvery) {
      reported = performance.now();
      postMessage({ progress: { rows: status.rows, read: Math.min(at + Chunk, file.size), size: file.size } });
    }
  }
  const end = engineJson(engine, engine.zalk_batch_finish());
  takeOutput();
  postMessage({ done: { ...end, output: end.problem === null ? new Blob([output], { type: 'text/csv' }) : null } });
};
