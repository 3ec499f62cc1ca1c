#include "single_case.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>

#include <cstdio>

namespace {
constexpr int UsageErrorStatus = 2;

int usageError(const QString &message) {
    const QString text = QStringLiteral("zalk-score: %1\n\nUsage: %2\nTry 'zalk-score --help' for more.\n")
                             .arg(message, QStringLiteral("zalk-score [--notes LINE]... [--] "
                                                          "RETROSPECTIVE PROSPECTIVE"));
    std::fputs(text.toLocal8Bit().constData(), stderr);
    return UsageErrorStatus;
}
} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zalk-score"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZALK_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Scores the proxy-rating version of the ZALK questionnaire from the two raw scale sums\n"
        "and prints the report the desktop program shows.\n\n"
        "Exit status: 0 scored, 1 an entry was rejected (its message on standard error),\n"
        "2 usage error.\n"
        "Report numbers use the decimal separator of the locale (LC_NUMERIC)."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption notesOption(QStringList{QStringLiteral("notes")},
                                         QStringLiteral("One line of the user's notes (repeatable)."),
                                         QStringLiteral("LINE"));
    parser.addOption(notesOption);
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

    const QStringList entries = parser.positionalArguments();
    if (entries.size() != 2)
        return usageError(QStringLiteral("expected two entries, RETROSPECTIVE and PROSPECTIVE"));
    return ScoreSingleCase(entries[0], entries[1], parser.values(notesOption),
                           QLocale::system().decimalPoint());
}
