#include "interrupt_cleanup.h"

#include <array>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace zalk {

namespace {
// A few files at a time at most; a handler may read only what needs no lock, so each slot is
// claimed, filled, then marked ready, and the handler removes only ready ones.
constexpr int Free = 0, Claimed = 1, Ready = 2;
struct Slot {
    std::atomic<int> state{Free};
    char path[PATH_MAX] = {};
};
std::array<Slot, 16> slots;

constexpr std::array<int, 3> Signals = {SIGINT, SIGTERM, SIGHUP};
std::array<struct sigaction, 3> previous{};
std::mutex installing;

void removeAndEnd(int signal) {
    for (Slot &slot : slots)
        if (slot.state.load() == Ready)
            ::unlink(slot.path);
    for (std::size_t i = 0; i < Signals.size(); ++i)
        if (Signals[i] == signal)
            ::sigaction(signal, &previous[i], nullptr);
    // Blocked while this handler runs, the signal arrives again once it returns, under the
    // action the program had before.
    ::raise(signal);
}

// Put in front of whatever handles the signals now, unless it is already there.
void install() {
    const std::lock_guard lock(installing);
    for (std::size_t i = 0; i < Signals.size(); ++i) {
        struct sigaction current {};
        ::sigaction(Signals[i], nullptr, &current);
        // A signal the program was started to ignore (nohup) stays ignored.
        if (current.sa_handler == SIG_IGN || current.sa_handler == removeAndEnd)
            continue;
        struct sigaction action {};
        action.sa_handler = removeAndEnd;
        sigemptyset(&action.sa_mask);
        ::sigaction(Signals[i], &action, &previous[i]);
    }
}
} // namespace

RemovedOnInterrupt::RemovedOnInterrupt(const char *path) {
    install();
    if (std::strlen(path) >= PATH_MAX)
        return;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        int expected = Free;
        if (!slots[i].state.compare_exchange_strong(expected, Claimed))
            continue;
        std::strcpy(slots[i].path, path);
        slots[i].state.store(Ready);
        slot_ = static_cast<int>(i);
        return;
    }
}

void RemovedOnInterrupt::release() {
    if (slot_ < 0)
        return;
    slots[static_cast<std::size_t>(slot_)].state.store(Free);
    slot_ = -1;
}

} // namespace zalk
