/*
 * Fills closed standard descriptors at startup and remembers which they were, since afterwards the
 * descriptors themselves look open and only the record can tell.
 */
#include "standard_streams.h"

#include <array>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace zalk {

namespace {
std::array<bool, 3> closedAtStart{};
} // namespace

void GuardProcess() {
    // Going upwards keeps the lowest free number the one wanted: with 0 and 2 closed, 0 is filled
    // first, so the next open gives 2.
    for (int descriptor = 0; descriptor < 3; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) != -1)
            continue;
        closedAtStart[static_cast<std::size_t>(descriptor)] = true;
        // open() takes the lowest free number, which is this one.
        const int opened = ::open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
        if (opened != descriptor && opened >= 0) {
            ::dup2(opened, descriptor);
            ::close(opened);
        }
    }
    std::signal(SIGPIPE, SIG_IGN);
}

bool WasStandardStreamClosed(int descriptor) {
    return descriptor >= 0 && descriptor < 3 && closedAtStart[static_cast<std::size_t>(descriptor)];
}

const char *ClosedStreamReason(int descriptor) {
    switch (descriptor) {
    case 0:
        return "standard input is closed";
    case 1:
        return "standard output is closed";
    default:
        return "standard error is closed";
    }
}

} // namespace zalk
