// The engine's module made ready to call, on the page and in its worker. The module needs three
// system calls, for messages it would print on a fault.
'use strict';

async function instantiateEngine(module) {
  let memory = null;
  const decoder = new TextDecoder();
  const imports = {
    wasi_snapshot_preview1: {
      fd_write(fd, iovs, count, written) {
        const view = new DataView(memory.buffer);
        let total = 0;
        let text = '';
        for (let i = 0; i < count; i++) {
          const at = view.getUint32(iovs + i * 8, true);
          const length = view.getUint32(iovs + i * 8 + 4, true);
          text += decoder.decode(new Uint8Array(memory.buffer, at, length));
          total += length;
        }
        console.error(text);
        view.setUint32(written, total, true);
        return 0;
      },
      fd_close: () => 0,
      fd_seek: () => 0,
    },
  };
  const instance = await WebAssembly.instantiate(module, imports);
  memory = instance.exports.memory;
  instance.exports._initialize();
  return instance.exports;
}

// The JSON text the engine returned at `at` (a result stays valid until its next call).
function engineJson(engine, at) {
  const bytes = new Uint8Array(engine.memory.buffer);
  let end = at;
  while (bytes[end]) end++;
  return JSON.parse(new TextDecoder().decode(bytes.subarray(at, end)));
}
