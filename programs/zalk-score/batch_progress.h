#pragma once

#include <chrono>
#include <cstdint>

// One line on standard error that says how a long batch run is going: "waiting for input" until
// the first row, then rows done, rows per second and, where the input's size is known, how much
// of it has been read. It appears only when wanted (a terminal of its own: see the caller) and
// once the run has lasted about a second, is rewritten a few times a second, and is erased at
// the end, so that the summary line stands alone.
class BatchProgress {
  public:
    // `inputBytes`: the input's size, or 0 when it is not known (a pipe, standard input).
    BatchProgress(bool wanted, std::int64_t inputBytes);
    ~BatchProgress() { erase(); }
    BatchProgress(const BatchProgress &) = delete;
    BatchProgress &operator=(const BatchProgress &) = delete;

    void update(std::uint64_t rows, std::int64_t bytesRead);
    void erase();

  private:
    using Clock = std::chrono::steady_clock;
    bool shown_;
    std::int64_t inputBytes_;
    Clock::time_point start_ = Clock::now();
    Clock::time_point next_;
    bool drawn_ = false;
};
