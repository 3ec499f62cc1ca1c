#pragma once

namespace zalk {

// Files that must not outlive the program: a temporary file named while it is written is
// removed if SIGINT, SIGTERM or SIGHUP ends the program (which then ends as the signal would
// have ended it). Nothing can be done on SIGKILL, which is why unnamed temporary files come first.
class RemovedOnInterrupt {
  public:
    // Holds `path` (a null-terminated name, copied) until destroyed or released.
    explicit RemovedOnInterrupt(const char *path);
    ~RemovedOnInterrupt() { release(); }
    RemovedOnInterrupt(const RemovedOnInterrupt &) = delete;
    RemovedOnInterrupt &operator=(const RemovedOnInterrupt &) = delete;
    // The file is no longer the program's to remove (it was put in place, or removed).
    void release();

  private:
    int slot_ = -1;
};

} // namespace zalk
