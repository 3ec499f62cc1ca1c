#pragma once

// A disk that fails where a full or failing one would, for every write that goes through
// OutputFile (the windows' saves and zalk-score's output included): from the Nth write on, at
// the sync, or when the file is put in place (rename and link), with the error chosen. Needs no
// root and no second file system; one at a time.
#include "file_calls.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

class FailingDisk {
  public:
    enum class Step { Write, Sync, PutInPlace };

    FailingDisk(Step step, int error, int firstFailingWrite = 1) {
        step_ = step;
        error_ = error;
        firstFailingWrite_ = firstFailingWrite;
        writes_ = 0;
    }

  private:
    static bool fails(Step step) {
        if (step_ != step)
            return false;
        errno = error_;
        return true;
    }
    static ssize_t write(int descriptor, const void *bytes, size_t count) {
        // A full disk stays full: every write from the first failing one on fails.
        if (step_ == Step::Write && ++writes_ >= firstFailingWrite_ && fails(Step::Write))
            return -1;
        return ::write(descriptor, bytes, count);
    }
    static int fsync(int descriptor) { return fails(Step::Sync) ? -1 : ::fsync(descriptor); }
    static int rename(const char *from, const char *to) {
        return fails(Step::PutInPlace) ? -1 : ::rename(from, to);
    }
    static int linkat(int fromFolder, const char *from, int toFolder, const char *to, int flags) {
        return fails(Step::PutInPlace) ? -1 : ::linkat(fromFolder, from, toFolder, to, flags);
    }

    static inline Step step_ = Step::Write;
    static inline int error_ = 0;
    static inline int firstFailingWrite_ = 1;
    static inline int writes_ = 0;
    static inline const zalk::FileCalls calls_{write, fsync, rename, linkat};
    zalk::ReplacedFileCalls replaced_{calls_};
};
