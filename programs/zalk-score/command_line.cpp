/*
 * Turns the program's arguments into a checked Command, or into a usage error in words.
 * ReadCommandLine() lets Qt split the arguments, answers help and version at once, then runs the
 * two checks shared by the remaining kinds and passes the parsed options to one of three readers:
 * register commands, a CSV run or a single case. The checks and readers work on the same parser
 * and Options object and change neither. Order counts, as later steps rely on combinations refused
 * earlier. File names skip textOf(), which decodes entries, notes and case details.
 */
#include "command_line.h"

#include "native_path.h"
#include "report_document.h"

#include <QCommandLineParser>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <vector>

using zalk::Outcome;
using zalk::Result;

namespace {

// This text and Description are converted with fromLatin1(), so they must stay plain ASCII: a
// character beyond it in a UTF-8 source would come out as several wrong ones.
const char *const Usage =
    "zalk-score [--notes LINE]... [--pdf FILE] [--keep] [--case ID] [--informant TEXT]\n"
    "           [--born YYYY-MM-DD] [--assessed YYYY-MM-DD] [--force-age] [--examiner TEXT]\n"
    "           [--register FILE] [--] RETROSPECTIVE PROSPECTIVE\n"
    "       zalk-score --csv [FILE] [--output FILE] [--delimiter , | ;] "
    "[--decimal-comma] [--quiet]\n"
    "       zalk-score --cases [PREFIX] [--register FILE]\n"
    "       zalk-score --history ID [--csv | --json | --pdf FILE] [--register FILE]\n"
    "       zalk-score --delete-case ID --reason TEXT [--examiner TEXT] [--register FILE]";

const char *const Description =
    "Scores the proxy-rating version of the ZALK questionnaire from the two raw scale sums\n"
    "(each 8 to 40) and prints the report the desktop program shows.\n"
    "With --csv it scores every row of a CSV file (standard input when FILE is - or missing)\n"
    "whose header names the columns retrospective and prospective; each row keeps its cells\n"
    "and gains the T scores, limits, probabilities and percentages, or an error.\n"
    "With --pdf it writes the clinical report document of one case (profile chart, report,\n"
    "provenance) to FILE instead of printing the report; --case, --informant, --assessed and\n"
    "--examiner name the case on every page and in the document's metadata.\n"
    "With --keep it also keeps the scored case, with its case details, as a visit of the case\n"
    "--case names in the case register (~/.local/share/ziredevev/case-register.sqlite, or the\n"
    "FILE --register names); --cases lists the register's cases, --history shows a case's\n"
    "visits (as text, CSV or JSON, or as its case document with --pdf) and --delete-case\n"
    "erases a case and all its visits, leaving a record of when, by whom and why.\n\n"
    "Exit status:\n"
    "  0  scored (with --csv: every row scored)\n"
    "  1  an entry was rejected, its message on standard error (with --csv: some rows\n"
    "     were rejected; their error column says why; with --history or --delete-case: the\n"
    "     register has no such case)\n"
    "  2  usage error\n"
    "  3  the report or a file cannot be written, or a file cannot be read (with --csv also:\n"
    "     its header lacks a required column or names one twice; the case register is\n"
    "     missing, damaged, from a newer version, read-only or full)\n\n"
    "Report numbers use the decimal separator of the locale (LC_NUMERIC).";

// The value name is what makes Qt expect a value after the option; flagOption() gives none, so its
// options stand alone.
QCommandLineOption valueOption(const char *name, const char *description, const char *valueName) {
    return {QStringList{QString::fromLatin1(name)}, QString::fromLatin1(description),
            QString::fromLatin1(valueName)};
}

QCommandLineOption flagOption(const char *name, const char *description) {
    return {QStringList{QString::fromLatin1(name)}, QString::fromLatin1(description)};
}

// Every option, in the order --help lists them.
struct Options {
    QCommandLineOption notes =
        valueOption("notes", "One line of the user's notes (repeatable).", "LINE");
    QCommandLineOption pdf =
        valueOption("pdf", "Write the clinical report document (PDF) of the case to FILE.", "FILE");
    QCommandLineOption keep =
        flagOption("keep", "Keep the scored case in the case register (needs --case).");
    QCommandLineOption caseId =
        valueOption("case", "With --pdf or --keep: the case identifier.", "ID");
    QCommandLineOption informant = valueOption(
        "informant", "With --pdf or --keep: the informant (name and relationship).", "TEXT");
    QCommandLineOption born = valueOption(
        "born", "With --pdf or --keep: the date of birth of the person rated.", "YYYY-MM-DD");
    QCommandLineOption assessed =
        valueOption("assessed", "With --pdf or --keep: the date of the assessment.", "YYYY-MM-DD");
    QCommandLineOption examiner =
        valueOption("examiner", "With --pdf or --keep: the examiner.", "TEXT");
    QCommandLineOption csv = flagOption("csv", "Score every row of a CSV file.");
    QCommandLineOption output =
        valueOption("output",
                    "With --csv: write the scored rows to FILE (kept whole: a failed run "
                    "leaves any earlier FILE as it was).",
                    "FILE");
    QCommandLineOption delimiter =
        valueOption("delimiter", "With --csv: the cell delimiter, , (default) or ;.", "DELIMITER");
    QCommandLineOption decimalComma = flagOption(
        "decimal-comma",
        "With --csv: write figures with a decimal comma (the delimiter then defaults to ;).");
    QCommandLineOption quiet =
        flagOption("quiet", "With --csv: no progress line on the terminal during a long run.");
    QCommandLineOption cases = flagOption(
        "cases", "List the cases of the case register (those whose identifier or informant "
                 "starts with PREFIX, when one is given).");
    QCommandLineOption history =
        valueOption("history",
                    "Show the visits of case ID: as text, or with --csv or --json, or as the case "
                    "document with --pdf FILE.",
                    "ID");
    QCommandLineOption json = flagOption("json", "With --history: the visits as JSON.");
    QCommandLineOption deleteCase = valueOption(
        "delete-case", "Erase case ID and all its visits from the case register.", "ID");
    QCommandLineOption registerFile =
        valueOption("register", "The case register to use instead of the user's own.", "FILE");
    QCommandLineOption reason = valueOption(
        "reason",
        "With --delete-case: why the case is erased (required; kept in the register's record of "
        "deletions).",
        "TEXT");
    QCommandLineOption forceAge = flagOption(
        "force-age", "With --born: take an age over 120 years, which is refused otherwise.");

    // Both checkGivenOnce() and checkCaseOptions() go through this list, so a detail added here is
    // refused when repeated and refused without --pdf or --keep.
    std::array<QCommandLineOption, 5> caseOptions() const {
        return {caseId, informant, born, assessed, examiner};
    }
    // A new option needs an entry here as well as a member above: the parser reports an option it
    // was not given as unknown. Help shows the options in the order they are added.
    void addTo(QCommandLineParser &parser) const {
        for (const QCommandLineOption &option :
             {notes,    pdf,  keep,       caseId,       informant,    born,  assessed,
              examiner, csv,  output,     delimiter,    decimalComma, quiet, cases,
              history,  json, deleteCase, registerFile, forceAge,     reason})
            parser.addOption(option);
    }
};

// The arguments as the bytes given: a file name that is not UTF-8 still names its file.
QStringList argumentsKeepingBytes(int argc, char *argv[]) {
    QStringList arguments;
    // The program's own name at index 0 stays in, because parse() skips the first argument.
    for (int i = 0; i < argc; ++i)
        arguments << zalk::TextFromNativeBytes(QByteArray(argv[i]));
    return arguments;
}

// An argument that is text (an entry, a note), decoded as it always was.
QString textOf(const QString &argument) {
    // A byte-order mark is a character of the value, as it is in a CSV cell, never skipped.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    // NativePath() leads back to the argument's bytes, which are then read as UTF-8; invalid bytes
    // become replacement characters. That is why file names must not pass through here.
    return decoder(zalk::NativePath(argument));
}

// A case detail as given, its blanks at either end taken off.
std::string detailOf(const QCommandLineParser &parser, const QCommandLineOption &option) {
    // An option that was not given has an empty value, so a missing detail needs no case of its
    // own.
    return zalk::TrimmedDetail(textOf(parser.value(option)).toStdString());
}

Outcome usage(const QString &message) {
    return Outcome::Failed(message.toStdString());
}

// The default path is asked for only when --register is absent; an empty FILE still counts as
// given.
QString registerPathOf(const QCommandLineParser &parser, const Options &options) {
    return parser.isSet(options.registerFile) ? parser.value(options.registerFile)
                                              : zalk::DefaultCaseRegisterPath();
}

// An option given twice is a mistake, not a choice of the last one.
Outcome checkGivenOnce(const QCommandLineParser &parser, const Options &options) {
    // These and the case options are all the options with a value except --notes, which may be
    // repeated. Flags are left out because giving one twice changes nothing.
    std::vector<QCommandLineOption> once = {
        options.pdf,        options.output,       options.delimiter, options.history,
        options.deleteCase, options.registerFile, options.reason};
    for (const QCommandLineOption &option : options.caseOptions())
        once.push_back(option);
    // values() has one entry for each time the option was given, so --case A --case A counts 2 and
    // is refused although both agree. Without this check value() would quietly take the last.
    for (const QCommandLineOption &option : once)
        if (parser.values(option).size() > 1)
            return usage(
                QStringLiteral("--%1 is given more than once").arg(option.names().constFirst()));
    return Outcome::Done();
}

// Runs before the kind of command is settled, so its rules must hold for a single case, a CSV run
// and the register commands alike.
Outcome checkCaseOptions(const QCommandLineParser &parser, const Options &options) {
    // Refused while isSet() can still tell the difference: once stored in Command::pdfPath, an
    // empty name looks the same as no --pdf.
    if (parser.isSet(options.pdf) && parser.value(options.pdf).isEmpty())
        return usage(QStringLiteral("--pdf needs a FILE name"));
    const auto cases = options.caseOptions();
    // A deletion names its examiner as its author; the other details are the document's.
    const bool deleting = parser.isSet(options.deleteCase);
    // With --delete-case 7 --examiner Lee this stays false and the command goes on; adding
    // --informant makes it true. Options are matched by their names, as QCommandLineOption has no
    // comparison of its own.
    const bool caseGiven = std::any_of(cases.begin(), cases.end(), [&](const auto &option) {
        return parser.isSet(option) && !(deleting && option.names() == options.examiner.names());
    });
    if (caseGiven && !parser.isSet(options.pdf) && !parser.isSet(options.keep))
        return usage(QStringLiteral(
            "--case, --informant, --born, --assessed and --examiner go with --pdf or --keep"));
    // Only the presence of --case is tested here; its text goes to CaseDetailProblem() further
    // down.
    if (parser.isSet(options.keep) && !parser.isSet(options.caseId))
        return usage(QStringLiteral("--keep needs --case ID: a visit is kept as one of its case"));
    // The form is tested first, so that the date rules below meet only dates left out or dates
    // IsIsoDate() has accepted.
    for (const QCommandLineOption &option : {options.born, options.assessed})
        if (parser.isSet(option) && !zalk::IsIsoDate(textOf(parser.value(option)).toStdString()))
            return usage(QStringLiteral("--%1 takes a date written YYYY-MM-DD, such as 2026-12-15")
                             .arg(option.names().constFirst()));
    zalk::CaseDetails dates;
    dates.dateOfBirth = detailOf(parser, options.born);
    dates.assessedOn = detailOf(parser, options.assessed);
    // Read once, so that both date checks go by the same day even if midnight passes between them.
    const std::string today = zalk::LocalDateToday();
    if (const auto problem = zalk::CaseDatesProblem(dates, today))
        return usage(QString::fromStdString(*problem));
    if (parser.isSet(options.forceAge) && !parser.isSet(options.born))
        return usage(QStringLiteral("--force-age goes with --born"));
    // --force-age lifts this refusal alone: whatever CaseDatesProblem() objects to has already
    // been turned down above, with or without the flag.
    if (const auto age = zalk::UnlikelyAge(dates, today); age && !parser.isSet(options.forceAge))
        return usage(QStringLiteral("--born makes the person rated %1 years old; give --force-age "
                                    "as well if that is so")
                         .arg(*age));
    // The dialog's rules: what stands in every page's header is one short line of text.
    for (const QCommandLineOption &option : {options.caseId, options.informant, options.examiner})
        if (parser.isSet(option))
            if (const auto problem = zalk::CaseDetailProblem(detailOf(parser, option)))
                return usage(QStringLiteral("--%1 %2").arg(option.names().constFirst(),
                                                           QString::fromStdString(*problem)));
    return Outcome::Done();
}

Result<Command> readCsvCommand(const QCommandLineParser &parser, const Options &options) {
    const QStringList arguments = parser.positionalArguments();
    if (arguments.size() > 1 || parser.isSet(options.notes) || parser.isSet(options.pdf))
        return usage(QStringLiteral("--csv takes at most one FILE and no --notes or --pdf"));
    if (parser.isSet(options.keep) || parser.isSet(options.registerFile))
        return usage(QStringLiteral("--keep and --register do not go with --csv"));
    Command command;
    command.kind = Command::Kind::Csv;
    BatchCommand &batch = command.batch;
    // Without a FILE, value(0) is an empty string, and so is the value of a missing --output;
    // BatchCommand takes these as standard input and standard output.
    batch.input = arguments.value(0);
    batch.output = parser.value(options.output);
    batch.decimalComma = parser.isSet(options.decimalComma);
    batch.quiet = parser.isSet(options.quiet);
    // A decimal comma moves the default to a semicolon, since a figure such as 52,3 would
    // otherwise contain the delimiter. This line must come before the explicit --delimiter, which
    // overrides it: --decimal-comma --delimiter , ends with a comma.
    batch.delimiter = batch.decimalComma ? ';' : ',';
    if (parser.isSet(options.delimiter)) {
        const QString delimiter = parser.value(options.delimiter);
        // An empty value equals neither text and is refused too, so at(0) below has a character to
        // read.
        if (delimiter != QLatin1String(",") && delimiter != QLatin1String(";"))
            return usage(QStringLiteral("--delimiter takes , or ;"));
        batch.delimiter = delimiter.at(0).toLatin1();
    }
    return command;
}

Result<Command> readSingleCase(const QCommandLineParser &parser, const Options &options) {
    // Options that belong to a CSV run are refused rather than ignored, so a forgotten --csv shows
    // up as an error.
    if (parser.isSet(options.output) || parser.isSet(options.delimiter) ||
        parser.isSet(options.decimalComma))
        return usage(QStringLiteral("--output, --delimiter and --decimal-comma go with --csv"));
    if (parser.isSet(options.quiet))
        return usage(QStringLiteral("--quiet goes with --csv"));
    const QStringList arguments = parser.positionalArguments();
    // Only the number of entries is checked here. Their texts go on as typed, so an entry such as
    // 50 or abc is still accepted at this point.
    if (arguments.size() != 2)
        return usage(QStringLiteral("expected two entries, RETROSPECTIVE and PROSPECTIVE"));
    Command command;
    command.retrospective = textOf(arguments[0]);
    command.prospective = textOf(arguments[1]);
    // Each --notes adds one line, in the order given on the command line.
    for (const QString &note : parser.values(options.notes))
        command.notes << textOf(note);
    // Taken without textOf(), so that a name that is not UTF-8 still leads to its file.
    command.pdfPath = parser.value(options.pdf);
    command.details.caseId = detailOf(parser, options.caseId);
    command.details.informantName = detailOf(parser, options.informant);
    command.details.dateOfBirth = detailOf(parser, options.born);
    command.details.assessedOn = detailOf(parser, options.assessed);
    command.details.examiner = detailOf(parser, options.examiner);
    command.keep = parser.isSet(options.keep);
    // Filled in even without --keep; command.keep, not a path being there, says whether the visit
    // is to be kept.
    command.registerPath = registerPathOf(parser, options);
    return command;
}

// --cases, --history and --delete-case: the register's own commands, each alone but for the
// register's file and the history's form.
Result<Command> readRegisterCommand(const QCommandLineParser &parser, const Options &options) {
    const QStringList arguments = parser.positionalArguments();
    // At least 1, since ReadCommandLine() calls this only when one of the three is set; --cases
    // --history 7 counts 2 and is refused.
    const int asked = int(parser.isSet(options.cases)) + int(parser.isSet(options.history)) +
                      int(parser.isSet(options.deleteCase));
    if (asked > 1)
        return usage(QStringLiteral("--cases, --history and --delete-case go one at a time"));
    const bool historyForm =
        parser.isSet(options.csv) || parser.isSet(options.json) || parser.isSet(options.pdf);
    // With just one of the three set by now, no --history means --cases or --delete-case, which is
    // why the message names those two.
    if (!parser.isSet(options.history) && historyForm)
        return usage(QStringLiteral("--cases and --delete-case take no --csv, --json or --pdf"));
    // Counts the forms as above: --history 7 --csv --json gives 2 and is refused, while none at
    // all is allowed and means text.
    if (int(parser.isSet(options.csv)) + int(parser.isSet(options.json)) +
            int(parser.isSet(options.pdf)) >
        1)
        return usage(QStringLiteral("--history takes one of --csv, --json and --pdf"));
    // --csv, --json and --pdf are missing from this list because they are forms of --history and
    // have been dealt with above. When several listed options are set, the message names the first
    // in this order.
    for (const QCommandLineOption &option :
         {options.notes, options.keep, options.output, options.delimiter, options.decimalComma,
          options.quiet})
        if (parser.isSet(option))
            return usage(QStringLiteral("--%1 does not go with --cases, --history or --delete-case")
                             .arg(option.names().constFirst()));
    // The ID after --history or --delete-case is the option's value, not a positional argument, so
    // those two allow none: --history 7 8 leaves the 8 over and is refused.
    if (arguments.size() > (parser.isSet(options.cases) ? 1 : 0))
        return usage(parser.isSet(options.cases)
                         ? QStringLiteral("--cases takes at most one PREFIX")
                         : QStringLiteral("--history and --delete-case take "
                                          "no other argument"));
    Command command;
    command.registerPath = registerPathOf(parser, options);
    if (parser.isSet(options.cases)) {
        command.kind = Command::Kind::ListCases;
        // Without a PREFIX this is empty text, so the list is not narrowed.
        command.casePrefix = textOf(arguments.value(0));
    } else if (parser.isSet(options.history)) {
        command.kind = Command::Kind::History;
        command.historyCase = textOf(parser.value(options.history));
        // At most one form is set by now, so the order of these tests does not affect the result.
        command.historyForm = parser.isSet(options.csv)    ? HistoryForm::Csv
                              : parser.isSet(options.json) ? HistoryForm::Json
                              : parser.isSet(options.pdf)  ? HistoryForm::Document
                                                           : HistoryForm::Text;
        // Empty for the other forms; for the document it has a name, because checkCaseOptions()
        // refuses an empty one.
        command.pdfPath = parser.value(options.pdf);
    } else {
        command.kind = Command::Kind::DeleteCase;
        command.caseToDelete = textOf(parser.value(options.deleteCase));
        command.deletion.reason = detailOf(parser, options.reason);
        command.deletion.examiner = detailOf(parser, options.examiner);
        // Tested after the blanks are taken off, so a reason made only of spaces counts as
        // missing. The examiner, by contrast, may be left out.
        if (command.deletion.reason.empty())
            return usage(QStringLiteral("--delete-case needs --reason TEXT: the register keeps "
                                        "why a case was erased"));
    }
    return command;
}
} // namespace

QString UsageText() {
    return QString::fromLatin1(Usage);
}

// Nothing is printed and the program is not ended here: help, version and errors all go back to
// the caller as a Result.
Result<Command> ReadCommandLine(int argc, char *argv[]) {
    const Options options;
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(Description));
    // Qt's own help option offers --help-all for Qt's options, which this program does not take;
    // --help-all stays accepted, unlisted, as --help.
    parser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Show this help and exit.")));
    QCommandLineOption helpAll(QStringLiteral("help-all"), QStringLiteral("Show this help."));
    helpAll.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(helpAll);
    parser.addVersionOption();
    options.addTo(parser);
    // Positional arguments declared here only feed the help text; Qt does not check their number,
    // so each reader counts them itself.
    parser.addPositionalArgument(QStringLiteral("RETROSPECTIVE"),
                                 QStringLiteral("Raw sum on the Retrospective scale (8 to 40)."));
    parser.addPositionalArgument(QStringLiteral("PROSPECTIVE"),
                                 QStringLiteral("Raw sum on the Prospective scale (8 to 40)."));
    // parse() reports a failure by returning false, whereas process() would print the message and
    // exit by itself.
    if (!parser.parse(argumentsKeepingBytes(argc, argv)))
        return usage(parser.errorText());
    Command information;
    // Help comes before the checks, so --help --pdf a --pdf b still shows it, and it wins over
    // --version. An unknown option has already failed in parse().
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        information.kind = Command::Kind::Help;
        // Taken now because the parser ends with this function.
        information.helpText = parser.helpText();
        return information;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        information.kind = Command::Kind::Version;
        return information;
    }
    // Both checks run before the loop starts, and the first failure in this order is returned, so
    // a repeated option is reported ahead of a wrong detail.
    for (const Outcome &checked :
         {checkGivenOnce(parser, options), checkCaseOptions(parser, options)})
        if (!checked.ok())
            return checked;
    if (parser.isSet(options.reason) && !parser.isSet(options.deleteCase))
        return usage(QStringLiteral("--reason goes with --delete-case"));
    // Must come before the test for --csv: in --history 7 --csv that flag names the form of the
    // history, and would otherwise start a CSV run.
    if (parser.isSet(options.cases) || parser.isSet(options.history) ||
        parser.isSet(options.deleteCase))
        return readRegisterCommand(parser, options);
    if (parser.isSet(options.json))
        return usage(QStringLiteral("--json goes with --history"));
    // The register commands have returned by now, so --keep is the only use left for --register. A
    // CSV run with both gets past this test and is refused by readCsvCommand().
    if (parser.isSet(options.registerFile) && !parser.isSet(options.keep))
        return usage(
            QStringLiteral("--register goes with --keep, --cases, --history or --delete-case"));
    return parser.isSet(options.csv) ? readCsvCommand(parser, options)
                                     : readSingleCase(parser, options);
}
