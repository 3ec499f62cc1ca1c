#include "failing_disk.h"
#include "interrupt_cleanup.h"
#include "output_file.h"
#include "safe_file.h"
#include "standard_streams.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zalk;

class OutputFileTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { GuardProcess(); }
    void aReplacedFileNeverHasANameBesideIt();
    void aNamedTemporaryFileIsRemovedWhenASignalEndsTheProgram_data();
    void aNamedTemporaryFileIsRemovedWhenASignalEndsTheProgram();
    void aSignalTheProgramIgnoresStaysIgnored();
    void aReaderThatStopsReadingFailsTheWriteWithItsReason();
    void aReaderThatGoesAwayFailsTheWriteAndTheProgramGoesOn();
    void aSocketIsNamedAsASocket();
    void whatNothingAnswersIsNamedForWhatItIs();
    void aFailingDiskKeepsTheOldFileAndSaysWhy_data();
    void aFailingDiskKeepsTheOldFileAndSaysWhy();

  private:
    QTemporaryDir folder_;
};

namespace {
QStringList entries(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}
} // namespace

// While it is written, the new content has no name in the folder: nothing is left behind,
// whatever ends the program.
void OutputFileTest::aReplacedFileNeverHasANameBesideIt() {
    const QString target = folder_.filePath("replaced.txt");
    QVERIFY(WriteFileSafely(target, "old").ok());
    OutputFile file(target);
    QVERIFY(file.open().ok());
    QVERIFY(file.write("new content").ok());
    QCOMPARE(entries(folder_.path()), QStringList{"replaced.txt"});
    QVERIFY(file.commit().ok());
    QCOMPARE(entries(folder_.path()), QStringList{"replaced.txt"});
    QFile written(target);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("new content"));
    QFile::remove(target);
}

void OutputFileTest::aNamedTemporaryFileIsRemovedWhenASignalEndsTheProgram_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
}

// Where the file system has no unnamed files, the named one is held for removal: the child
// holds it, is ended by the signal, and it is gone; the child ended as the signal ends it.
void OutputFileTest::aNamedTemporaryFileIsRemovedWhenASignalEndsTheProgram() {
    QFETCH(int, signal);
    const QByteArray name = QFile::encodeName(folder_.filePath("held.tmp"));
    QVERIFY(QFile(QString::fromLocal8Bit(name)).open(QIODevice::WriteOnly));
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(signal, SIG_DFL); // the test framework's own handler stays out of it
        const RemovedOnInterrupt held(name.constData());
        ::raise(signal);
        ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), signal);
    QVERIFY(!QFile::exists(QString::fromLocal8Bit(name)));
}

void OutputFileTest::aSignalTheProgramIgnoresStaysIgnored() {
    const QByteArray name = QFile::encodeName(folder_.filePath("kept.tmp"));
    QVERIFY(QFile(QString::fromLocal8Bit(name)).open(QIODevice::WriteOnly));
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGHUP, SIG_IGN); // as nohup starts a program
        const RemovedOnInterrupt held(name.constData());
        ::raise(SIGHUP);
        ::_exit(7);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 7);
    QVERIFY(QFile::exists(QString::fromLocal8Bit(name)));
    QFile::remove(QString::fromLocal8Bit(name));
}

// A reader that opens the FIFO and takes nothing more: a window's write gives up with the
// reason instead of waiting for ever.
void OutputFileTest::aReaderThatStopsReadingFailsTheWriteWithItsReason() {
    const QString fifo = folder_.filePath("stalled");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess reader;
    reader.start("sh", {"-c", "exec 3<\"$0\"; sleep 30", fifo});
    QVERIFY(reader.waitForStarted());
    const Outcome written = WriteFileSafely(fifo, QByteArray(1 << 20, 'x'));
    QVERIFY(!written.ok());
    QCOMPARE(QString::fromStdString(written.reason()),
             "Cannot write the file " + fifo +
                 ":\nThe program reading it stopped taking data; the rest was not written.");
    reader.kill();
    reader.waitForFinished();
}

// Without SIGPIPE ignored, the program would end here and lose all it holds.
void OutputFileTest::aReaderThatGoesAwayFailsTheWriteAndTheProgramGoesOn() {
    const QString fifo = folder_.filePath("gone");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess reader;
    reader.start("sh", {"-c", "exec 3<\"$0\"; sleep 1", fifo});
    QVERIFY(reader.waitForStarted());
    const Outcome written = WriteFileSafely(fifo, QByteArray(1 << 20, 'x'));
    QVERIFY(!written.ok());
    QCOMPARE(QString::fromStdString(written.reason()),
             "Cannot write the file " + fifo + ":\nBroken pipe");
    reader.waitForFinished();
}

void OutputFileTest::aSocketIsNamedAsASocket() {
    const QString path = folder_.filePath("zalk.txt");
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof(address.sun_path));
    QCOMPARE(::bind(listening, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    const Outcome written = WriteFileSafely(path, "20 30");
    QVERIFY(!written.ok());
    QCOMPARE(QString::fromStdString(written.reason()),
             "Cannot create the file " + path +
                 ":\nIt is a socket, which is not a file that can be written.");
    ::close(listening);
}

// A FIFO with no reader, a device with no driver and a descriptor of no file at all each fail
// the same way in the system (ENXIO); the user is told which it is.
void OutputFileTest::whatNothingAnswersIsNamedForWhatItIs() {
    const auto reason = [](const QString &path) {
        const Outcome written = WriteFileSafely(path, "20 30");
        return written.ok() ? QString() : QString::fromStdString(written.reason()).section('\n', 1);
    };
    const QString fifo = folder_.filePath("fifo");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QCOMPARE(reason(fifo), QStringLiteral("It is a FIFO that no program is reading."));
    const int event = ::eventfd(0, EFD_CLOEXEC);
    QVERIFY(event >= 0);
    QCOMPARE(reason(QStringLiteral("/proc/self/fd/%1").arg(event)),
             QStringLiteral("It is neither a file nor a FIFO nor a device that can be written."));
    ::close(event);
    // A character device of a number no driver takes (the experimental range): root only.
    const QString device = folder_.filePath("device");
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, makedev(240, 77)) != 0)
        QSKIP("making a device needs root");
    QCOMPARE(reason(device), QStringLiteral("It is a device with no driver behind it."));
}

void OutputFileTest::aFailingDiskKeepsTheOldFileAndSaysWhy_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("fileExists");
    QTest::newRow("the disk fills during the second write")
        << int(FailingDisk::Step::Write) << ENOSPC << true;
    QTest::newRow("the sync finds the disk full") << int(FailingDisk::Step::Sync) << ENOSPC << true;
    QTest::newRow("the sync finds the disk failing") << int(FailingDisk::Step::Sync) << EIO << true;
    QTest::newRow("the old file cannot be replaced")
        << int(FailingDisk::Step::PutInPlace) << EIO << true;
    QTest::newRow("a new file cannot be named")
        << int(FailingDisk::Step::PutInPlace) << EACCES << false;
}

// Whichever step fails, the user is told the system's reason, the file keeps its old bytes and
// permissions (or there is none), and nothing is left beside it.
void OutputFileTest::aFailingDiskKeepsTheOldFileAndSaysWhy() {
    QFETCH(int, step);
    QFETCH(int, error);
    QFETCH(bool, fileExists);
    QTemporaryDir folder;
    const QString target = folder.filePath("kept.txt");
    if (fileExists) {
        QVERIFY(WriteFileSafely(target, "old").ok());
        QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    }
    const QStringList before = entries(folder.path());
    Outcome outcome = Outcome::Done();
    {
        const FailingDisk disk(FailingDisk::Step(step), error, 2);
        OutputFile file(target);
        outcome = file.open();
        for (const char *part : {"new ", "content"})
            if (outcome.ok())
                outcome = file.write(part);
        if (outcome.ok())
            outcome = file.commit();
    }
    QVERIFY(!outcome.ok());
    QCOMPARE(QString::fromStdString(outcome.reason()),
             QString::fromLocal8Bit(std::strerror(error)));
    QCOMPARE(entries(folder.path()), before);
    if (fileExists) {
        QFile kept(target);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("old"));
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &status), 0);
        QCOMPARE(status.st_mode & 0777, 0640u);
    }
}

QTEST_GUILESS_MAIN(OutputFileTest)
#include "output_file_test.moc"
