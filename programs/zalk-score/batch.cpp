#include "batch.h"

#include "batch_scoring.h"
#include "exit_status.h"
#include "native_path.h"
#include "output_file.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {
constexpr qint64 ChunkSize = 1 << 16;
constexpr std::size_t FlushSize = 1 << 20;
constexpr qint64 ProgressThreshold = 4 * 1024 * 1024;

void tell(const QString &text) {
    std::fputs(("zalk-score: " + text + "\n").toLocal8Bit().constData(), stderr);
}

QString shownName(const QString &path, const char *standardName) {
    return zalk::IsStandardStream(path) ? QString::fromLatin1(standardName) : zalk::ShownPath(path);
}

// Opens the input by the bytes of its name; false with the reason in `error`.
bool openInput(QFile &input, const QString &path, QString &error) {
    if (zalk::IsStandardStream(path)) {
        if (input.open(stdin, QIODevice::ReadOnly))
            return true;
        error = input.errorString();
        return false;
    }
    const int descriptor = ::open(zalk::NativePath(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (input.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    ::close(descriptor);
    error = input.errorString();
    return false;
}

bool writeOut(zalk::OutputFile &output, std::string &pending) {
    const bool written = output.write(pending);
    pending.clear();
    return written;
}

// A line on the terminal that says how far the input has been read.
class Progress {
public:
    Progress(const QFile &input, const QString &name, bool fromFile)
        : total_(input.size()), name_(name), shown_(::isatty(STDERR_FILENO) && fromFile && total_ > ProgressThreshold) {}
    void update(qint64 done) {
        const int percent = static_cast<int>(100 * done / std::max<qint64>(total_, 1));
        if (!shown_ || percent == last_)
            return;
        last_ = percent;
        std::fprintf(stderr, "\rzalk-score: read %3d%% of %s", percent, name_.toLocal8Bit().constData());
        std::fflush(stderr);
    }
    void clear() {
        if (shown_ && last_ >= 0)
            std::fputs("\r\033[K", stderr);
    }

private:
    qint64 total_;
    QString name_;
    bool shown_;
    int last_ = -1;
};

} // namespace

int ScoreCsvFile(const BatchCommand &command) {
    const QString inputName = shownName(command.input, "standard input");
    const QString outputName = shownName(command.output, "standard output");
    QFile input;
    QString openError;
    if (!openInput(input, command.input, openError)) {
        tell(QStringLiteral("cannot read %1: %2").arg(inputName, openError));
        return FileProblem;
    }

    zalk::BatchOptions options;
    options.delimiter = command.delimiter;
    options.decimalSeparator = command.decimalComma ? "," : ".";
    zalk::BatchScorer scorer(options);
    std::string pending;
    bool headerSeen = false;
    QString problem;
    zalk::CsvParser parser(command.delimiter, [&](const zalk::CsvRecord &record) {
        if (!problem.isEmpty())
            return;
        if (headerSeen) {
            scorer.scoreRecord(record, pending);
            return;
        }
        if (scorer.skipsBlankLine(record))
            return;
        headerSeen = true;
        const std::string headerProblem = scorer.setHeader(record);
        if (headerProblem.empty())
            scorer.writeHeader(pending);
        else
            problem = inputName + QLatin1Char(' ') + QString::fromStdString(headerProblem);
    });

    // Writing over the input would lose it before it is read.
    if (zalk::IsSameFile(command.input, command.output)) {
        tell(QStringLiteral("the output %1 is the input file; nothing was written").arg(outputName));
        return FileProblem;
    }
    zalk::OutputFile output(command.output);
    if (!output.open()) {
        tell(QStringLiteral("cannot write %1: %2").arg(outputName, output.errorString()));
        return FileProblem;
    }
    Progress progress(input, inputName, !zalk::IsStandardStream(command.input));
    std::vector<char> chunk(ChunkSize);
    qint64 done = 0;
    for (;;) {
        const qint64 got = input.read(chunk.data(), ChunkSize);
        if (got < 0) {
            problem = QStringLiteral("cannot read %1: %2").arg(inputName, input.errorString());
            break;
        }
        if (got == 0)
            break;
        parser.feed(std::string_view(chunk.data(), static_cast<std::size_t>(got)));
        progress.update(done += got);
        if (!problem.isEmpty())
            break;
        if (pending.size() >= FlushSize && !writeOut(output, pending))
            problem = QStringLiteral("cannot write %1: %2").arg(outputName, output.errorString());
    }
    if (problem.isEmpty()) {
        parser.finish();
        if (!headerSeen)
            problem = QStringLiteral("%1 has no header row with the columns retrospective and prospective").arg(inputName);
    }
    progress.clear();
    if (problem.isEmpty() && (!writeOut(output, pending) || !output.commit()))
        problem = QStringLiteral("cannot write %1: %2").arg(outputName, output.errorString());
    if (!problem.isEmpty()) {
        output.abandon();
        tell(problem);
        return FileProblem;
    }
    tell(QString::fromStdString(
        zalk::BatchSummary(scorer.scoredRows(), scorer.rejectedRows(), scorer.skippedBlankLines())));
    return scorer.rejectedRows() > 0 ? EntryRejected : Scored;
}
