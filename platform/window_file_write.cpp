#include "window_file_write.h"

#include "native_path.h"
#include "output_file.h"
#include "safe_file.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <ctime>
#include <memory>
#include <pthread.h>

namespace zalk {

namespace {
// A write that ends within this time is waited for unseen; a longer one shows its progress.
constexpr int PatienceMs = 500;
constexpr int ProgressShownEveryMs = 100;
constexpr int ProgressSteps = 1000;

// A reader that goes away makes the write fail with EPIPE; the signal that comes with it is
// held on this thread and taken back, so it can never end the program, however it was started.
Outcome writeWithoutBrokenPipeSignal(const QString &path, const QByteArray &bytes,
                                     WriteProgress *progress) {
    sigset_t brokenPipe;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
    Outcome written = WriteFileSafely(path, bytes, progress);
    const timespec now{0, 0};
    while (sigtimedwait(&brokenPipe, nullptr, &now) == SIGPIPE) {
    }
    return written;
}

// The standard progress dialog, over every window of the program: what the user types while
// the write goes on reaches it, not the window whose content is being written.
class WriteProgressDialog : public QProgressDialog {
  public:
    WriteProgressDialog(const QString &path, qint64 size, const WriteProgress &progress)
        : QProgressDialog(QStringLiteral("Writing %1…").arg(ShownPath(path)),
                          QStringLiteral("Cancel"), 0, ProgressSteps, QApplication::activeWindow()),
          size_(size), progress_(progress) {
        setObjectName(QStringLiteral("writeProgress"));
        setWindowTitle(QStringLiteral("Writing"));
        setWindowModality(Qt::ApplicationModal);
        setAutoClose(false);
        setAutoReset(false);
        setMinimumDuration(0);
        connect(&shownEvery_, &QTimer::timeout, this, &WriteProgressDialog::showProgress);
        shownEvery_.start(ProgressShownEveryMs);
        showProgress();
        show();
    }

  private:
    void showProgress() {
        const qint64 written = progress_.written.load();
        setValue(size_ > 0 ? static_cast<int>(written * ProgressSteps / size_) : 0);
    }
    qint64 size_;
    const WriteProgress &progress_;
    QTimer shownEvery_;
};
} // namespace

Outcome WriteFileKeepingWindowsAlive(const QString &path, const QByteArray &bytes) {
    WriteProgress progress;
    Outcome written = Outcome::Done();
    bool ended = false;
    QEventLoop waiting;
    std::unique_ptr<QThread> writer(
        QThread::create([&] { written = writeWithoutBrokenPipeSignal(path, bytes, &progress); }));
    QObject::connect(
        writer.get(), &QThread::finished, &waiting,
        [&] {
            ended = true;
            waiting.quit();
        },
        Qt::QueuedConnection);
    QTimer::singleShot(PatienceMs, &waiting, &QEventLoop::quit);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    writer->start();
    // Input typed meanwhile waits in the queue and reaches the window once the write has ended.
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
    QApplication::restoreOverrideCursor();
    if (!ended) {
        WriteProgressDialog shown(path, bytes.size(), progress);
        QObject::connect(&shown, &QProgressDialog::canceled, &waiting, [&] {
            progress.stopAsked = true;
            waiting.quit();
        });
        while (!ended && !progress.stopAsked)
            waiting.exec();
    }
    // A stopped write ends at its next step, soon; nothing typed may reach the window before.
    while (!ended)
        waiting.exec(QEventLoop::ExcludeUserInputEvents);
    writer->wait();
    return written;
}

} // namespace zalk
