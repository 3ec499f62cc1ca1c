#include "batch.h"

#include "batch_progress.h"
#include "batch_scoring.h"
#include "exit_status.h"
#include "native_path.h"
#include "output_file.h"
#include "program_messages.h"
#include "record_reader.h"
#include "standard_streams.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr std::size_t FlushSize = 1 << 20;
// How often the progress line is looked at while the input keeps the scoring waiting.
constexpr std::chrono::milliseconds ProgressInterval(200);

QString shownName(const QString &path, const char *standardName) {
    return zalk::IsStandardStream(path) ? QString::fromLatin1(standardName) : zalk::ShownPath(path);
}

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The input's descriptor, opened by the bytes of its name, and its size when it has one.
struct CsvInput {
    int descriptor = -1;
    bool owned = false;
    std::int64_t size = 0;  // 0: not known (a pipe, a FIFO, a terminal)
    bool sequential = true; // not a regular file: rows come as someone or something sends them
    ~CsvInput() {
        if (owned)
            ::close(descriptor);
    }
};

zalk::Outcome openInput(CsvInput &input, const QString &path) {
    if (zalk::IsStandardStream(path)) {
        if (zalk::WasStandardStreamClosed(STDIN_FILENO))
            return zalk::Outcome::Failed(zalk::ClosedStreamReason(STDIN_FILENO));
        input.descriptor = STDIN_FILENO;
    } else {
        input.descriptor = ::open(zalk::NativePath(path).constData(), O_RDONLY | O_CLOEXEC);
        if (input.descriptor < 0)
            return zalk::Outcome::Failed(systemReason(errno).toStdString());
        input.owned = true;
    }
    struct stat status {};
    if (::fstat(input.descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        input.size = status.st_size;
        input.sequential = false;
    }
    return zalk::Outcome::Done();
}

// Whether two descriptors are the same terminal.
bool sameTerminal(int a, int b) {
    struct stat first {
    }, second{};
    return ::isatty(a) == 1 && ::isatty(b) == 1 && ::fstat(a, &first) == 0 &&
           ::fstat(b, &second) == 0 && first.st_rdev == second.st_rdev;
}

// A progress line goes only to a terminal that neither carries the scored rows nor is where
// rows are being typed.
bool progressWanted(const BatchCommand &command) {
    if (command.quiet || ::isatty(STDERR_FILENO) != 1)
        return false;
    if (zalk::IsStandardStream(command.input) && sameTerminal(STDIN_FILENO, STDERR_FILENO))
        return false;
    return !(zalk::NamesStandardOutput(command.output) &&
             sameTerminal(STDOUT_FILENO, STDERR_FILENO));
}

std::uint64_t rowsDone(const zalk::BatchRun &run) {
    return run.scorer().scoredRows() + run.scorer().rejectedRows();
}

QString cannotWrite(const QString &name, const zalk::Outcome &failed) {
    return CannotWrite(name, QString::fromStdString(failed.reason()));
}

// One run from the open input to the open output: the reason it stopped early, if it did.
class CsvRun {
  public:
    CsvRun(const BatchCommand &command, const CsvInput &input, zalk::OutputFile &output)
        : inputName_(shownName(command.input, "standard input")),
          outputName_(shownName(command.output, "standard output")), output_(output),
          run_(options(command)), progress_(progressWanted(command), input.size),
          reader_(input.descriptor, command.delimiter), live_(input.sequential) {}

    QString scoreAll() {
        for (bool last = false; !last && problem_.isEmpty();)
            last = takeNextBatch();
        // Whatever the input still does, nothing more of it is wanted.
        reader_.stop();
        if (problem_.isEmpty() && !run_.finish().ok())
            stopRun();
        progress_.erase();
        if (problem_.isEmpty())
            writeRest();
        return problem_;
    }

    const zalk::BatchRun &run() const { return run_; }

  private:
    static zalk::BatchOptions options(const BatchCommand &command) {
        zalk::BatchOptions options;
        options.delimiter = command.delimiter;
        options.decimalSeparator = command.decimalComma ? "," : ".";
        return options;
    }

    // True after the input's last batch.
    bool takeNextBatch() {
        RecordBatch *batch = reader_.next(ProgressInterval);
        if (!batch) {
            progress_.update(rowsDone(run_), bytesRead_);
            return false;
        }
        for (std::size_t i = 0; i < batch->count && problem_.isEmpty(); ++i)
            if (!run_.take(batch->records[i], pending_))
                stopRun();
        const bool last = batch->last;
        if (last && !batch->readProblem.isEmpty() && problem_.isEmpty())
            problem_ = QStringLiteral("cannot read %1: %2").arg(inputName_, batch->readProblem);
        bytesRead_ = batch->bytesRead;
        reader_.done(batch);
        progress_.update(rowsDone(run_), bytesRead_);
        // Rows typed or sent one by one are answered as they come; a file's, in large blocks.
        if (problem_.isEmpty() && (pending_.size() >= FlushSize || (live_ && !pending_.empty())))
            writePending();
        return last;
    }

    void stopRun() {
        problem_ = inputName_ + QLatin1Char(' ') + QString::fromStdString(run_.finish().reason());
    }

    void writePending() {
        const zalk::Outcome written = output_.write(pending_);
        pending_.clear();
        if (!written.ok())
            problem_ = cannotWrite(outputName_, written);
    }

    void writeRest() {
        writePending();
        if (!problem_.isEmpty())
            return;
        if (const zalk::Outcome committed = output_.commit(); !committed.ok())
            problem_ = cannotWrite(outputName_, committed);
    }

    QString inputName_;
    QString outputName_;
    zalk::OutputFile &output_;
    zalk::BatchRun run_;
    BatchProgress progress_;
    RecordReader reader_;
    bool live_;
    std::string pending_;
    std::int64_t bytesRead_ = 0;
    QString problem_;
};

// Writing over the input would lose it before it is read, however the output is named.
QString sameFileProblem(const BatchCommand &command, const CsvInput &input) {
    if (!zalk::IsSameFile(input.descriptor, command.output))
        return {};
    if (zalk::IsStandardStream(command.output))
        return QStringLiteral("standard output is the input file; nothing was written");
    return QStringLiteral("the output %1 is the input file; nothing was written")
        .arg(zalk::ShownPath(command.output));
}
} // namespace

int ScoreCsvFile(const BatchCommand &command) {
    CsvInput input;
    if (const zalk::Outcome opened = openInput(input, command.input); !opened.ok()) {
        TellUser(QStringLiteral("cannot read %1: %2")
                     .arg(shownName(command.input, "standard input"),
                          QString::fromStdString(opened.reason())));
        return FileProblem;
    }
    if (const QString problem = sameFileProblem(command, input); !problem.isEmpty()) {
        TellUser(problem);
        return FileProblem;
    }
    zalk::OutputFile output(command.output);
    if (const zalk::Outcome opened = output.open(); !opened.ok()) {
        TellUser(cannotWrite(shownName(command.output, "standard output"), opened));
        return FileProblem;
    }
    CsvRun run(command, input, output);
    if (const QString problem = run.scoreAll(); !problem.isEmpty()) {
        output.abandon();
        TellUser(problem);
        return FileProblem;
    }
    if (const int others = output.otherNamesKeepingTheEarlierFile(); others > 0)
        TellUser(QStringLiteral("%1 was replaced by a new file; its %2 other name%3 (hard link%3) "
                                "still show%4 the earlier one")
                     .arg(shownName(command.output, "standard output"))
                     .arg(others)
                     .arg(others == 1 ? "" : "s", others == 1 ? "s" : ""));
    TellUser(QString::fromStdString(run.run().summary()));
    return run.run().scorer().rejectedRows() > 0 ? EntryRejected : Scored;
}
