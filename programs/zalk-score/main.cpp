#include "batch.h"
#include "clinical_report.h"
#include "exit_status.h"
#include "native_path.h"
#include "program_version.h"
#include "qt_text.h"
#include "single_case.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace {

const char *const Usage =
    "zalk-score [--notes LINE]... [--pdf FILE [--case ID] [--informant TEXT]\n"
    "           [--assessed YYYY-MM-DD] [--examiner TEXT]] [--] RETROSPECTIVE PROSPECTIVE\n"
    "       zalk-score --csv [FILE] [--output FILE] [--delimiter , | ;] "
    "[--decimal-comma]";

const char *const Description =
    "Scores the proxy-rating version of the ZALK questionnaire from the two raw scale sums\n"
    "(each 8 to 40) and prints the report the desktop program shows.\n"
    "With --csv it scores every row of a CSV file (standard input when FILE is - or missing)\n"
    "whose header names the columns retrospective and prospective; each row keeps its cells\n"
    "and gains the T scores, limits, probabilities and percentages, or an error.\n"
    "With --pdf it writes the clinical report document of one case (profile chart, report,\n"
    "provenance) to FILE instead of printing the report; --case, --informant, --assessed and\n"
    "--examiner name the case on every page and in the document's metadata.\n\n"
    "Exit status:\n"
    "  0  scored (with --csv: every row scored)\n"
    "  1  an entry was rejected, its message on standard error (with --csv: some rows\n"
    "     were rejected; their error column says why)\n"
    "  2  usage error\n"
    "  3  the report or a file cannot be written, or a file cannot be read (with --csv also:\n"
    "     its header lacks a required column or names one twice)\n\n"
    "Report numbers use the decimal separator of the locale (LC_NUMERIC).";

int usageError(const QString &message) {
    const QString text =
        QStringLiteral("zalk-score: %1\n\nUsage: %2\nTry 'zalk-score --help' for more.\n")
            .arg(message, QString::fromLatin1(Usage));
    std::fputs(text.toLocal8Bit().constData(), stderr);
    return UsageError;
}

QCommandLineOption valueOption(const char *name, const char *description, const char *valueName) {
    return {QStringList{QString::fromLatin1(name)}, QString::fromLatin1(description),
            QString::fromLatin1(valueName)};
}

// Starting a GUI application looks for a display server's socket in the runtime folder and
// warns when XDG_RUNTIME_DIR is unset; a program that only writes a file needs neither, and
// its standard error carries the entry errors.
QtMessageHandler handlerBeforeStart = nullptr;

void dropRuntimeFolderWarning(QtMsgType type, const QMessageLogContext &context,
                              const QString &message) {
    if (!message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        handlerBeforeStart(type, context, message);
}

// The document needs fonts, so --pdf runs a GUI application without a display.
std::unique_ptr<QCoreApplication> makeApplication(int &argc, char *argv[]) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--pdf" ||
            std::string_view(argv[i]).starts_with("--pdf=")) {
            if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            handlerBeforeStart = qInstallMessageHandler(dropRuntimeFolderWarning);
            auto application = std::make_unique<QGuiApplication>(argc, argv);
            qInstallMessageHandler(handlerBeforeStart);
            return application;
        }
    return std::make_unique<QCoreApplication>(argc, argv);
}

// The arguments as the bytes given: a file name that is not UTF-8 still names its file.
QStringList argumentsKeepingBytes(int argc, char *argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << zalk::TextFromNativeBytes(QByteArray(argv[i]));
    return arguments;
}

// An argument that is text (an entry, a note), decoded as it always was.
QString textOf(const QString &argument) {
    return QString::fromUtf8(zalk::NativePath(argument));
}

QStringList textsOf(const QStringList &arguments) {
    QStringList texts;
    for (const QString &argument : arguments)
        texts << textOf(argument);
    return texts;
}

// --help and --version: what they print must arrive, or the exit status says it did not.
int printInformation(const QString &text, const char *what) {
    const QByteArray bytes = text.toLocal8Bit();
    if (std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout) ==
            static_cast<std::size_t>(bytes.size()) &&
        std::fflush(stdout) == 0)
        return Scored;
    std::fprintf(stderr, "zalk-score: cannot write the %s to standard output: %s\n", what,
                 std::strerror(errno));
    return FileProblem;
}

// An option given twice is a mistake, not a choice of the last one.
bool givenTwice(const QCommandLineParser &parser, const QCommandLineOption &option) {
    return parser.values(option).size() > 1;
}
} // namespace

int main(int argc, char *argv[]) {
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zalk-score"));
    QCoreApplication::setApplicationVersion(zalk::ToQString(zalk::ProgramVersion));

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(Description));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption notesOption =
        valueOption("notes", "One line of the user's notes (repeatable).", "LINE");
    const QCommandLineOption pdfOption =
        valueOption("pdf", "Write the clinical report document (PDF) of the case to FILE.", "FILE");
    const QCommandLineOption caseOption =
        valueOption("case", "With --pdf: the case identifier.", "ID");
    const QCommandLineOption informantOption =
        valueOption("informant", "With --pdf: the informant (name and relationship).", "TEXT");
    const QCommandLineOption assessedOption =
        valueOption("assessed", "With --pdf: the date of the assessment.", "YYYY-MM-DD");
    const QCommandLineOption examinerOption =
        valueOption("examiner", "With --pdf: the examiner.", "TEXT");
    const QCommandLineOption csvOption(QStringList{QStringLiteral("csv")},
                                       QStringLiteral("Score every row of a CSV file."));
    const QCommandLineOption outputOption =
        valueOption("output",
                    "With --csv: write the scored rows to FILE (kept whole: a failed run "
                    "leaves any earlier FILE as it was).",
                    "FILE");
    const QCommandLineOption delimiterOption =
        valueOption("delimiter", "With --csv: the cell delimiter, , (default) or ;.", "DELIMITER");
    const QCommandLineOption decimalCommaOption(
        QStringList{QStringLiteral("decimal-comma")},
        QStringLiteral(
            "With --csv: write figures with a decimal comma (the delimiter then defaults to ;)."));
    const QCommandLineOption quietOption(
        QStringList{QStringLiteral("quiet")},
        QStringLiteral("With --csv: no progress line on the terminal during a long run."));
    for (const QCommandLineOption &option :
         {notesOption, pdfOption, caseOption, informantOption, assessedOption, examinerOption,
          csvOption, outputOption, delimiterOption, decimalCommaOption, quietOption})
        parser.addOption(option);
    parser.addPositionalArgument(QStringLiteral("RETROSPECTIVE"),
                                 QStringLiteral("Raw sum on the Retrospective scale (8 to 40)."));
    parser.addPositionalArgument(QStringLiteral("PROSPECTIVE"),
                                 QStringLiteral("Raw sum on the Prospective scale (8 to 40)."));

    if (!parser.parse(argumentsKeepingBytes(argc, argv)))
        return usageError(parser.errorText());
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")))
        return printInformation(parser.helpText(), "help");
    if (parser.isSet(QStringLiteral("version")))
        return printInformation(
            QStringLiteral("zalk-score %1\n").arg(QCoreApplication::applicationVersion()),
            "version");
    const std::array caseOptions = {caseOption, informantOption, assessedOption, examinerOption};
    std::vector<QCommandLineOption> givenOnce = {pdfOption, outputOption, delimiterOption};
    givenOnce.insert(givenOnce.end(), caseOptions.begin(), caseOptions.end());
    for (const QCommandLineOption &option : givenOnce)
        if (givenTwice(parser, option))
            return usageError(
                QStringLiteral("--%1 is given more than once").arg(option.names().constFirst()));
    if (parser.isSet(pdfOption) && parser.value(pdfOption).isEmpty())
        return usageError(QStringLiteral("--pdf needs a FILE name"));

    const QStringList arguments = parser.positionalArguments();
    const bool caseGiven =
        std::any_of(caseOptions.begin(), caseOptions.end(),
                    [&](const QCommandLineOption &option) { return parser.isSet(option); });
    if (caseGiven && !parser.isSet(pdfOption))
        return usageError(
            QStringLiteral("--case, --informant, --assessed and --examiner go with --pdf"));
    if (parser.isSet(assessedOption) &&
        !zalk::IsIsoDate(textOf(parser.value(assessedOption)).toStdString()))
        return usageError(
            QStringLiteral("--assessed takes a date written YYYY-MM-DD, such as 2026-12-15"));
    if (parser.isSet(csvOption)) {
        if (arguments.size() > 1 || parser.isSet(notesOption) || parser.isSet(pdfOption))
            return usageError(
                QStringLiteral("--csv takes at most one FILE and no --notes or --pdf"));
        BatchCommand command;
        command.input = arguments.value(0);
        command.output = parser.value(outputOption);
        command.decimalComma = parser.isSet(decimalCommaOption);
        command.quiet = parser.isSet(quietOption);
        command.delimiter = command.decimalComma ? ';' : ',';
        if (parser.isSet(delimiterOption)) {
            const QString delimiter = parser.value(delimiterOption);
            if (delimiter != QLatin1String(",") && delimiter != QLatin1String(";"))
                return usageError(QStringLiteral("--delimiter takes , or ;"));
            command.delimiter = delimiter.at(0).toLatin1();
        }
        return ScoreCsvFile(command);
    }
    if (parser.isSet(outputOption) || parser.isSet(delimiterOption) ||
        parser.isSet(decimalCommaOption))
        return usageError(
            QStringLiteral("--output, --delimiter and --decimal-comma go with --csv"));
    if (parser.isSet(quietOption))
        return usageError(QStringLiteral("--quiet goes with --csv"));
    if (arguments.size() != 2)
        return usageError(QStringLiteral("expected two entries, RETROSPECTIVE and PROSPECTIVE"));
    zalk::CaseDetails details;
    details.caseId = textOf(parser.value(caseOption)).toStdString();
    details.informantName = textOf(parser.value(informantOption)).toStdString();
    details.assessedOn = textOf(parser.value(assessedOption)).toStdString();
    details.examiner = textOf(parser.value(examinerOption)).toStdString();
    return ScoreSingleCase(textOf(arguments[0]), textOf(arguments[1]),
                           textsOf(parser.values(notesOption)), QLocale::system().decimalPoint(),
                           parser.value(pdfOption), details);
}
