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

// Opens the input by the bytes of its name.
zalk::Outcome openInput(QFile &input, const QString &path) {
    if (zalk::IsStandardStream(path))
        return input.open(stdin, QIODevice::ReadOnly)
                   ? zalk::Outcome::Done()
                   : zalk::Outcome::Failed(input.errorString().toStdString());
    const int descriptor = ::open(zalk::NativePath(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return zalk::Outcome::Failed(QString::fromLocal8Bit(std::strerror(errno)).toStdString());
    if (input.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return zalk::Outcome::Done();
    ::close(descriptor);
    return zalk::Outcome::Failed(input.errorString().toStdString());
}

zalk::Outcome writeOut(zalk::OutputFile &output, std::string &pending) {
    zalk::Outcome written = output.write(pending);
    pending.clear();
    return written;
}

QString cannotWrite(const QString &name, const zalk::Outcome &failed) {
    return QStringLiteral("cannot write %1: %2").arg(name, QString::fromStdString(failed.reason()));
}

// A line on the terminal that says how far the input has been read.
class Progress {
  public:
    Progress(const QFile &input, const QString &name, bool fromFile)
        : total_(input.size()), name_(name),
          shown_(::isatty(STDERR_FILENO) && fromFile && total_ > ProgressThreshold) {}
    void update(qint64 done) {
        const int percent = static_cast<int>(100 * done / std::max<qint64>(total_, 1));
        if (!shown_ || percent == last_)
            return;
        last_ = percent;
        std::fprintf(stderr, "\rzalk-score: read %3d%% of %s", percent,
                     name_.toLocal8Bit().constData());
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
    if (const zalk::Outcome opened = openInput(input, command.input); !opened.ok()) {
        tell(QStringLiteral("cannot read %1: %2")
                 .arg(inputName, QString::fromStdString(opened.reason())));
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
        if (const zalk::Outcome header = scorer.setHeader(record); header.ok())
            scorer.writeHeader(pending);
        else
            problem = inputName + QLatin1Char(' ') + QString::fromStdString(header.reason());
    });

    // Writing over the input would lose it before it is read.
    if (zalk::IsSameFile(command.input, command.output)) {
        tell(
            QStringLiteral("the output %1 is the input file; nothing was written").arg(outputName));
        return FileProblem;
    }
    zalk::OutputFile output(command.output);
    if (const zalk::Outcome opened = output.open(); !opened.ok()) {
        tell(cannotWrite(outputName, opened));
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
        if (pending.size() < FlushSize)
            continue;
        if (const zalk::Outcome written = writeOut(output, pending); !written.ok())
            problem = cannotWrite(outputName, written);
    }
    if (problem.isEmpty()) {
        parser.finish();
        if (!headerSeen)
            problem = QStringLiteral(
                          "%1 has no header row with the columns retrospective and prospective")
                          .arg(inputName);
    }
    progress.clear();
    if (problem.isEmpty()) {
        zalk::Outcome written = writeOut(output, pending);
        if (written.ok())
            written = output.commit();
        if (!written.ok())
            problem = cannotWrite(outputName, written);
    }
    if (!problem.isEmpty()) {
        output.abandon();
        tell(problem);
        return FileProblem;
    }
    tell(QString::fromStdString(zalk::BatchSummary(scorer.scoredRows(), scorer.rejectedRows(),
                                                   scorer.skippedBlankLines())));
    return scorer.rejectedRows() > 0 ? EntryRejected : Scored;
}
