#include "file_calls.h"

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace zalk {

namespace {
const FileCalls SystemCalls{::write, ::fsync, ::rename, ::linkat};
// Read by the thread a window's write runs on as well.
std::atomic<const FileCalls *> inUse{&SystemCalls};
} // namespace

const FileCalls &CurrentFileCalls() {
    return *inUse.load();
}

ReplacedFileCalls::ReplacedFileCalls(const FileCalls &calls) : previous_(inUse.exchange(&calls)) {}

ReplacedFileCalls::~ReplacedFileCalls() {
    inUse.store(previous_);
}

} // namespace zalk
