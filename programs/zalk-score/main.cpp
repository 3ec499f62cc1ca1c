#include "batch.h"
#include "clinical_report.h"
#include "command_line.h"
#include "exit_status.h"
#include "program_messages.h"
#include "program_version.h"
#include "qt_text.h"
#include "register_commands.h"
#include "single_case.h"
#include "standard_streams.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <unistd.h>

namespace {

// Starting a GUI application looks for a display server's socket in the runtime folder and
// warns when XDG_RUNTIME_DIR is unset; a program that only writes a file needs neither, and
// its standard error carries the entry errors.
QtMessageHandler handlerBeforeStart = nullptr;

void dropRuntimeFolderWarning(QtMsgType type, const QMessageLogContext &context,
                              const QString &message) {
    if (!message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        handlerBeforeStart(type, context, message);
}

bool asksForDocument(int argc, char *argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--")
            return false;
        if (argument == "--pdf" || argument.starts_with("--pdf="))
            return true;
    }
    return false;
}

// Qt is given no argument of the user's: an entry or a note such as "-platform" or "-reverse"
// is ours to read. The document needs fonts, so --pdf runs a GUI application, always on the
// platform that needs no display, whatever the environment names.
std::unique_ptr<QCoreApplication> makeApplication(int argc, char *argv[]) {
    static int qtArgc = 1;
    static char *qtArgv[] = {argv[0], nullptr};
    if (!asksForDocument(argc, argv))
        return std::make_unique<QCoreApplication>(qtArgc, qtArgv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("QT_QPA_PLATFORMTHEME");
    handlerBeforeStart = qInstallMessageHandler(dropRuntimeFolderWarning);
    auto application = std::make_unique<QGuiApplication>(qtArgc, qtArgv);
    qInstallMessageHandler(handlerBeforeStart);
    return application;
}

// --help and --version: what they print must arrive, or the exit status says it did not.
int printInformation(const QString &text, const char *what) {
    return PrintToStandardOutput(text.toLocal8Bit(), QString::fromLatin1(what)) ? Scored
                                                                                : FileProblem;
}

int run(const Command &command) {
    switch (command.kind) {
    case Command::Kind::Help:
        return printInformation(command.helpText, "help");
    case Command::Kind::Version:
        return printInformation(
            QStringLiteral("zalk-score %1\n").arg(zalk::ToQString(zalk::ProgramVersion)),
            "version");
    case Command::Kind::Csv:
        return ScoreCsvFile(command.batch);
    case Command::Kind::ListCases:
        return ListCases(command.registerPath, command.casePrefix);
    case Command::Kind::History:
        return ShowHistory(command.registerPath, command.historyCase, command.historyForm,
                           command.pdfPath);
    case Command::Kind::DeleteCase:
        return DeleteCase(command.registerPath, command.caseToDelete, command.deletion);
    case Command::Kind::SingleCase:
        break;
    }
    return ScoreSingleCase(command.retrospective, command.prospective, command.notes,
                           QLocale::system().decimalPoint(), command.pdfPath, command.details,
                           command.keep ? command.registerPath : QString());
}
} // namespace

int main(int argc, char *argv[]) {
    zalk::GuardProcess();
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zalk-score"));
    QCoreApplication::setApplicationVersion(zalk::ToQString(zalk::ProgramVersion));
    const zalk::Result<Command> command = ReadCommandLine(argc, argv);
    if (!command.ok()) {
        TellUser(QString::fromStdString(command.reason()) + QStringLiteral("\n\nUsage: ") +
                 UsageText() + QStringLiteral("\nTry 'zalk-score --help' for more."));
        return UsageError;
    }
    return run(command.value());
}
