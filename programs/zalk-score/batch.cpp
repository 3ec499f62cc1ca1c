#include "batch.h"

#include "batch_progress.h"
#include "batch_scoring.h"
#include "exit_status.h"
#include "native_path.h"
#include "output_file.h"
#include "record_reader.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {
constexpr std::size_t FlushSize = 1 << 20;
// How often the progress line is looked at while the input keeps the scoring waiting.
constexpr std::chrono::milliseconds ProgressInterval(200);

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

std::uint64_t rowsDone(const zalk::BatchRun &run) {
    return run.scorer().scoredRows() + run.scorer().rejectedRows();
}

QString cannotWrite(const QString &name, const zalk::Outcome &failed) {
    return QStringLiteral("cannot write %1: %2").arg(name, QString::fromStdString(failed.reason()));
}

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
    zalk::BatchRun run(options);
    std::string pending;
    QString problem;
    const auto stopsRun = [&] {
        const zalk::Outcome finished = run.finish();
        problem = inputName + QLatin1Char(' ') + QString::fromStdString(finished.reason());
    };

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
    BatchProgress progress(!command.quiet, input.isSequential() ? 0 : input.size());
    RecordReader reader(input, command.delimiter);
    std::int64_t bytesRead = 0;
    for (bool last = false; !last && problem.isEmpty();) {
        RecordBatch *batch = reader.next(ProgressInterval);
        if (!batch) {
            progress.update(rowsDone(run), bytesRead);
            continue;
        }
        for (std::size_t i = 0; i < batch->count && problem.isEmpty(); ++i)
            if (!run.take(batch->records[i], pending))
                stopsRun();
        last = batch->last;
        if (last && !batch->readProblem.isEmpty() && problem.isEmpty())
            problem = QStringLiteral("cannot read %1: %2").arg(inputName, batch->readProblem);
        bytesRead = batch->bytesRead;
        progress.update(rowsDone(run), bytesRead);
        reader.done(batch);
        if (!problem.isEmpty() || pending.size() < FlushSize)
            continue;
        if (const zalk::Outcome written = writeOut(output, pending); !written.ok())
            problem = cannotWrite(outputName, written);
    }
    reader.stop();
    if (problem.isEmpty() && !run.finish().ok())
        stopsRun();
    progress.erase();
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
    tell(QString::fromStdString(run.summary()));
    return run.scorer().rejectedRows() > 0 ? EntryRejected : Scored;
}
