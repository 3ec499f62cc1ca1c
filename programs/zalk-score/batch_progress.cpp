/*
 * Draws and redraws one terminal line for a running batch: update() does nothing until the time in
 * next_ comes, then overwrites the line, and erase() clears it if one was drawn.
 */
#include "batch_progress.h"

#include "number_format.h"
#include "program_messages.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {
constexpr auto FirstShown = std::chrono::seconds(1);
constexpr auto Interval = std::chrono::milliseconds(200);
} // namespace

BatchProgress::BatchProgress(bool wanted, std::int64_t inputBytes)
    : shown_(wanted), inputBytes_(inputBytes), next_(start_ + FirstShown) {}

void BatchProgress::update(std::uint64_t rows, std::int64_t bytesRead) {
    if (!shown_)
        return;
    const Clock::time_point now = Clock::now();
    if (now < next_)
        return;
    next_ = now + Interval;
    std::string line = MessagePrefix;
    if (rows == 0) {
        line += "waiting for input";
    } else {
        // Above zero, since next_ starts a full second after start_, so the rate below cannot
        // divide by zero.
        const double seconds = std::chrono::duration<double>(now - start_).count();
        line +=
            zalk::Counted(rows, "row", "rows") + ", " +
            zalk::GroupedDigits(static_cast<std::uint64_t>(static_cast<double>(rows) / seconds)) +
            " rows/s";
        // A size of 0 would divide by zero; the minimum keeps a file that grows during the run at
        // 100%.
        if (inputBytes_ > 0)
            line += ", " + std::to_string(100 * std::min(bytesRead, inputBytes_) / inputBytes_) +
                    "% read";
    }
    std::fputs(("\r\033[K" + line).c_str(), stderr);
    std::fflush(stderr);
    drawn_ = true;
}

void BatchProgress::erase() {
    if (!drawn_)
        return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    drawn_ = false;
}
