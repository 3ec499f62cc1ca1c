#include "batch_progress.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {
constexpr auto FirstShown = std::chrono::seconds(1);
constexpr auto Interval = std::chrono::milliseconds(200);
} // namespace

QString GroupedDigits(std::uint64_t value) {
    std::string digits = std::to_string(value);
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), 1, ',');
    return QString::fromStdString(digits);
}

BatchProgress::BatchProgress(bool wanted, std::int64_t inputBytes)
    : shown_(wanted && ::isatty(STDERR_FILENO) == 1), inputBytes_(inputBytes),
      next_(start_ + FirstShown) {}

void BatchProgress::update(std::uint64_t rows, std::int64_t bytesRead) {
    if (!shown_)
        return;
    const Clock::time_point now = Clock::now();
    if (now < next_)
        return;
    next_ = now + Interval;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    QString line =
        QStringLiteral("zalk-score: %1 rows, %2 rows/s")
            .arg(GroupedDigits(rows),
                 GroupedDigits(static_cast<std::uint64_t>(static_cast<double>(rows) / seconds)));
    if (inputBytes_ > 0)
        line +=
            QStringLiteral(", %1% read").arg(100 * std::min(bytesRead, inputBytes_) / inputBytes_);
    std::fputs(("\r\033[K" + line).toLocal8Bit().constData(), stderr);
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
