#include "batch.h"
#include "program_version.h"
#include "qt_text.h"
#include "single_case.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>

#include <cstdio>
#include <memory>
#include <string_view>

namespace {
constexpr int UsageErrorStatus = 2;

const char *const Usage = "zalk-score [--notes LINE]... [--pdf FILE] [--] RETROSPECTIVE PROSPECTIVE\n"
                          "       zalk-score --csv [FILE] [--output FILE] [--delimiter , | ;] "
                          "[--decimal-comma]";

const char *const Description =
    "Scores the proxy-rating version of the ZALK questionnaire from the two raw scale sums\n"
    "(each 8 to 40) and prints the report the desktop program shows.\n"
    "With --csv it scores every row of a CSV file (standard input when FILE is - or missing)\n"
    "whose header names the columns retrospective and prospective; each row keeps its cells\n"
    "and gains the T scores, limits, probabilities and percentages, or an error.\n"
    "With --pdf it writes the clinical report document of one case (profile chart, report,\n"
    "provenance) to FILE instead of printing the report.\n\n"
    "Exit status:\n"
    "  0  scored (with --csv: every row scored)\n"
    "  1  an entry was rejected, its message on standard error (with --csv: some rows\n"
    "     were rejected; their error column says why)\n"
    "  2  usage error\n"
    "  3  the report or a file cannot be written, or a file cannot be read (with --csv also:\n"
    "     its header lacks a required column or names one twice)\n\n"
    "Report numbers use the decimal separator of the locale (LC_NUMERIC).";

int usageError(const QString &message) {
    const QString text = QStringLiteral("zalk-score: %1\n\nUsage: %2\nTry 'zalk-score --help' for more.\n")
                             .arg(message, QString::fromLatin1(Usage));
    std::fputs(text.toLocal8Bit().constData(), stderr);
    return UsageErrorStatus;
}

QCommandLineOption valueOption(const char *name, const char *description, const char *valueName) {
    return {QStringList{QString::fromLatin1(name)}, QString::fromLatin1(description),
            QString::fromLatin1(valueName)};
}

// The document needs fonts, so --pdf runs a GUI application without a display.
std::unique_ptr<QCoreApplication> makeApplication(int &argc, char *argv[]) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--pdf" || std::string_view(argv[i]).starts_with("--pdf=")) {
            if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            return std::make_unique<QGuiApplication>(argc, argv);
        }
    return std::make_unique<QCoreApplication>(argc, argv);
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
    const QCommandLineOption csvOption(QStringList{QStringLiteral("csv")},
                                       QStringLiteral("Score every row of a CSV file."));
    const QCommandLineOption outputOption =
        valueOption("output", "With --csv: write the scored rows to FILE (kept whole: a failed run "
                              "leaves any earlier FILE as it was).", "FILE");
    const QCommandLineOption delimiterOption =
        valueOption("delimiter", "With --csv: the cell delimiter, , (default) or ;.", "DELIMITER");
    const QCommandLineOption decimalCommaOption(
        QStringList{QStringLiteral("decimal-comma")},
        QStringLiteral("With --csv: write figures with a decimal comma (the delimiter then defaults to ;)."));
    for (const QCommandLineOption &option :
         {notesOption, pdfOption, csvOption, outputOption, delimiterOption, decimalCommaOption})
        parser.addOption(option);
    parser.addPositionalArgument(QStringLiteral("RETROSPECTIVE"),
                                 QStringLiteral("Raw sum on the Retrospective scale (8 to 40)."));
    parser.addPositionalArgument(QStringLiteral("PROSPECTIVE"),
                                 QStringLiteral("Raw sum on the Prospective scale (8 to 40)."));

    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();

    const QStringList arguments = parser.positionalArguments();
    if (parser.isSet(csvOption)) {
        if (arguments.size() > 1 || parser.isSet(notesOption) || parser.isSet(pdfOption))
            return usageError(QStringLiteral("--csv takes at most one FILE and no --notes or --pdf"));
        BatchCommand command;
        command.input = arguments.value(0);
        command.output = parser.value(outputOption);
        command.decimalComma = parser.isSet(decimalCommaOption);
        command.delimiter = command.decimalComma ? ';' : ',';
        if (parser.isSet(delimiterOption)) {
            const QString delimiter = parser.value(delimiterOption);
            if (delimiter != QLatin1String(",") && delimiter != QLatin1String(";"))
                return usageError(QStringLiteral("--delimiter takes , or ;"));
            command.delimiter = delimiter.at(0).toLatin1();
        }
        return ScoreCsvFile(command);
    }
    if (parser.isSet(outputOption) || parser.isSet(delimiterOption) || parser.isSet(decimalCommaOption))
        return usageError(QStringLiteral("--output, --delimiter and --decimal-comma go with --csv"));
    if (arguments.size() != 2)
        return usageError(QStringLiteral("expected two entries, RETROSPECTIVE and PROSPECTIVE"));
    return ScoreSingleCase(arguments[0], arguments[1], parser.values(notesOption),
                           QLocale::system().decimalPoint(), parser.value(pdfOption));
}
