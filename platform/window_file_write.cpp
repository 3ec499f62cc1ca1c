#include "window_file_write.h"

#include "safe_file.h"

#include <QApplication>
#include <QEventLoop>
#include <QThread>

#include <csignal>
#include <ctime>
#include <memory>
#include <pthread.h>

namespace zalk {

namespace {
// A reader that goes away makes the write fail with EPIPE; the signal that comes with it is
// held on this thread and taken back, so it can never end the program, however it was started.
Outcome writeWithoutBrokenPipeSignal(const QString &path, const QByteArray &bytes) {
    sigset_t brokenPipe;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
    Outcome written = WriteFileSafely(path, bytes);
    const timespec now{0, 0};
    while (sigtimedwait(&brokenPipe, nullptr, &now) == SIGPIPE) {
    }
    return written;
}
} // namespace

Outcome WriteFileKeepingWindowsAlive(const QString &path, const QByteArray &bytes) {
    Outcome written = Outcome::Done();
    QEventLoop waiting;
    std::unique_ptr<QThread> writer(
        QThread::create([&] { written = writeWithoutBrokenPipeSignal(path, bytes); }));
    QObject::connect(writer.get(), &QThread::finished, &waiting, &QEventLoop::quit,
                     Qt::QueuedConnection);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    writer->start();
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
    writer->wait();
    QApplication::restoreOverrideCursor();
    return written;
}

} // namespace zalk
