#pragma once

#include <QString>

#include <chrono>
#include <cstdint>

// One line on standard error that says how a long batch run is going: rows done, rows per
// second and, where the input's size is known, how much of it has been read. It appears only
// when standard error is a terminal and the run has lasted about a second, is rewritten a few
// times a second, and is erased at the end, so that the summary line stands alone.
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

// "1,234,567": digits in groups of three, whatever the locale.
QString GroupedDigits(std::uint64_t value);
