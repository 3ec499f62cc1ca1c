#pragma once

#include "csv.h"

#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// Records read and parsed ahead of the scoring, in batches of a bounded size.
struct RecordBatch {
    std::vector<zalk::CsvRecord> records;
    std::size_t count = 0;      // records in use
    std::size_t bytes = 0;      // their fields' bytes
    std::int64_t bytesRead = 0; // of the input, when the batch was handed on
    bool last = false;          // reading ended after these records
    QString readProblem;        // why reading ended early ("Input/output error")
};

// Hands batches one way between two threads. Once closed, a waiting pop returns nothing.
class BatchQueue {
  public:
    void push(RecordBatch *batch);
    RecordBatch *pop();
    // Nothing when no batch came within `wait`.
    RecordBatch *pop(std::chrono::milliseconds wait);
    void close();

  private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<RecordBatch *> batches_;
    bool closed_ = false;
};

// Reads and parses the input on a thread of its own while the caller scores what it has: the
// second core does the reading and parsing. What one read brought is handed on at once, so
// rows from a slow pipe, a FIFO or a terminal are scored as they come. A few batches are in
// flight at a time, each of bounded cost, and are reused, so memory stays the same however
// long the input is. Stopping never waits for the input: a quiet pipe does not hold it up.
class RecordReader {
  public:
    // `input` stays open and the caller's.
    RecordReader(int input, char delimiter);
    ~RecordReader();
    RecordReader(const RecordReader &) = delete;
    RecordReader &operator=(const RecordReader &) = delete;

    // The next batch in the input's order, or nothing when none came within `wait` (the input
    // is slow); give a batch back with done() once its records are used.
    RecordBatch *next(std::chrono::milliseconds wait) { return filled_.pop(wait); }
    void done(RecordBatch *batch);
    // No more batches are wanted: the reader stops after its current read.
    void stop();

  private:
    void run();
    // Waits until the input has bytes (or its end) to read; false once stopped.
    bool awaitInput() const;

    int input_;
    int wake_[2] = {-1, -1}; // a pipe whose reading end wakes the reader when stopped
    char delimiter_;
    std::vector<RecordBatch> pool_;
    BatchQueue empty_;
    BatchQueue filled_;
    std::thread thread_;
};
