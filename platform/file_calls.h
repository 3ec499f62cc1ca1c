#pragma once

#include <sys/types.h>

namespace zalk {

// The system calls a file's bytes take on their way to the disk. Output goes through these, so
// that a test can put in a disk that fails where a full or failing one would (a write, the sync,
// the rename) without needing one or the right to mount one.
struct FileCalls {
    ssize_t (*write)(int descriptor, const void *bytes, size_t count);
    int (*fsync)(int descriptor);
    int (*rename)(const char *from, const char *to);
    int (*linkat)(int fromFolder, const char *from, int toFolder, const char *to, int flags);
};

// The calls in use: the system's own unless a test has put others in their place.
const FileCalls &CurrentFileCalls();

// Puts `calls` in place of the calls in use for as long as it lives.
class ReplacedFileCalls {
  public:
    explicit ReplacedFileCalls(const FileCalls &calls);
    ~ReplacedFileCalls();
    ReplacedFileCalls(const ReplacedFileCalls &) = delete;
    ReplacedFileCalls &operator=(const ReplacedFileCalls &) = delete;

  private:
    const FileCalls *previous_;
};

} // namespace zalk
