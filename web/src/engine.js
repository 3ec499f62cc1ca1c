// The engine's compiled module made ready to call, on the page and in its worker (at once: the
// instance is small). The module asks the system for little: to print a message on a fault, and
// for its environment, which is empty.
'use strict';

function instantiateEngine(module) {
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
      environ_sizes_get(count, size) {
        const view = new DataView(memory.buffer);
        view.setUint32(count, 0, true);
        view.setUint32(size, 0, true);
        return 0;
      },
      environ_get: () => 0,
      fd_close: () => 0,
      fd_seek: () => 0,
      proc_exit(code) {
        throw new Error('the scorer stopped (' + code + ')');
      },
    },
  };
  const instance = new WebAssembly.Instance(module, imports);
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
