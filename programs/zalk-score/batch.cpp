#include "batch.h"

#include "batch_scoring.h"
#include "output_file.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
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
    return path.isEmpty() || path == QLatin1String("-") ? QString::fromLatin1(standardName) : path;
}

bool writeOut(zalk::OutputFile &output, std::string &pending) {
    const bool written = output.write(pending);
    pending.clear();
    return written;
}

// A line on the terminal that says how far the input has been read.
class Progress {
public:
    Progress(const QFile &input, const QString &name)
        : total_(input.size()), name_(name),
          shown_(::isatty(STDERR_FILENO) && input.fileName() != QString() && total_ > ProgressThreshold) {}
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
    const bool fromStdin = command.input.isEmpty() || command.input == QLatin1String("-");
    const bool opened = fromStdin ? input.open(stdin, QIODevice::ReadOnly)
                                  : (input.setFileName(command.input), input.open(QIODevice::ReadOnly));
    if (!opened) {
        tell(QStringLiteral("cannot read %1: %2").arg(inputName, input.errorString()));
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
        tell(QStringLiteral("the output %1 is the input file; nothing was written").arg(command.output));
        return FileProblem;
    }
    zalk::OutputFile output(command.output);
    if (!output.open()) {
        tell(QStringLiteral("cannot write %1: %2").arg(outputName, output.errorString()));
        return FileProblem;
    }
    Progress progress(input, inputName);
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
    QString summary = QStringLiteral("%1 rows scored, %2 rows rejected")
                          .arg(scorer.scoredRows())
                          .arg(scorer.rejectedRows());
    if (scorer.skippedBlankLines() > 0)
        summary += QStringLiteral(", %1 empty lines skipped").arg(scorer.skippedBlankLines());
    tell(summary);
    return scorer.rejectedRows() > 0 ? SomeRejected : AllScored;
}
