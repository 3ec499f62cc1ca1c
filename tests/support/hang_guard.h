#pragma once

#include <unistd.h>

// Ends the test process with SIGALRM if what it guards does not return: a hang fails the
// test instead of stalling the whole suite.
class HangGuard {
  public:
    explicit HangGuard(unsigned seconds = 60) { ::alarm(seconds); }
    ~HangGuard() { ::alarm(0); }
    HangGuard(const HangGuard &) = delete;
    HangGuard &operator=(const HangGuard &) = delete;
};
