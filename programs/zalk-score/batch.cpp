#include "batch.h"

#include "batch_scoring.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

// Where the scored rows go: standard output, or a file replaced only when all went well.
class Output {
public:
    explicit Output(const QString &path) {
        if (path.isEmpty()) {
            auto out = std::make_unique<QFile>();
            ok_ = out->open(stdout, QIODevice::WriteOnly);
            device_ = std::move(out);
        } else {
            auto file = std::make_unique<QSaveFile>(path);
            ok_ = file->open(QIODevice::WriteOnly);
            saveFile_ = file.get();
            device_ = std::move(file);
        }
    }
    bool write(std::string &pending) {
        ok_ = ok_ && device_->write(pending.data(), static_cast<qint64>(pending.size())) ==
                         static_cast<qint64>(pending.size());
        pending.clear();
        return ok_;
    }
    bool commit() {
        if (saveFile_)
            return ok_ && saveFile_->commit();
        return ok_ && static_cast<QFile *>(device_.get())->flush();
    }
    void abandon() {
        if (saveFile_)
            saveFile_->cancelWriting();
    }
    bool isOpen() const { return ok_; }
    QString errorString() const { return device_->errorString(); }

private:
    std::unique_ptr<QIODevice> device_;
    QSaveFile *saveFile_ = nullptr;
    bool ok_ = false;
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
        const std::vector<std::string> missing = scorer.setHeader(record);
        if (missing.empty()) {
            scorer.writeHeader(pending);
            return;
        }
        QStringList names;
        for (const std::string &name : missing)
            names << QString::fromStdString(name);
        problem = QStringLiteral("%1 lacks the required column%2 %3")
                      .arg(inputName, names.size() > 1 ? "s" : "", names.join(QStringLiteral(" and ")));
    });

    Output output(command.output);
    if (!output.isOpen()) {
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
        if (pending.size() >= FlushSize && !output.write(pending))
            problem = QStringLiteral("cannot write %1: %2").arg(outputName, output.errorString());
    }
    if (problem.isEmpty()) {
        parser.finish();
        if (!headerSeen)
            problem = QStringLiteral("%1 has no header row with the columns retrospective and prospective").arg(inputName);
    }
    progress.clear();
    if (problem.isEmpty() && (!output.write(pending) || !output.commit()))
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
