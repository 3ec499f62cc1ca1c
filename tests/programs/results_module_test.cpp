// The desktop program's own road to its results window: the worksheet alone at the start, the
// results window loaded from its module at the first Compute and joined to the worksheet by the
// names of their signals and slots; a module that is missing or damaged is named and the
// worksheet comes back.
#include "recording_dialogs.h"
#include "results_loader.h"
#include "template_form.h"
#include "window_wiring.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace zalk;

namespace {
// A worksheet joined lazily to a results window loaded from `modulePaths`, as main does it.
struct ProgramRoad {
    explicit ProgramRoad(const QStringList &modulePaths)
        : worksheet(dialogs, WorksheetOptions{ProgramWorksheetSettings,
                                              {folder.filePath("zalk.txt"), {}, false}}) {
        ConnectWindowsLazily(worksheet, dialogs, [this, modulePaths]() -> Result<QWidget *> {
            ++attempts;
            Result<QWidget *> made = LoadResultsWindow(dialogs, modulePaths);
            if (made.ok())
                results.reset(made.value());
            return made;
        });
        worksheet.show();
    }
    void compute(const char *retrospective, const char *prospective) {
        for (auto [name, text] :
             {std::pair{"txtInput1", retrospective}, {"txtInput2", prospective}}) {
            auto *field = worksheet.findChild<QLineEdit *>(name);
            field->clear();
            QTest::keyClicks(field, text);
        }
        worksheet.findChild<QPushButton *>("cmdCompute")->click();
        QCoreApplication::processEvents(); // what the Compute left for the event loop
    }
    QString shownReport() const {
        return results ? results->findChild<QPlainTextEdit *>("memoResults")->toPlainText()
                       : QString();
    }

    QTemporaryDir folder;
    RecordingDialogs dialogs;
    TfrmTemplate worksheet;
    std::unique_ptr<QWidget> results;
    int attempts = 0;
};
} // namespace

class ResultsModuleTest : public QObject {
    Q_OBJECT

  private slots:
    void theFirstComputeLoadsTheModuleAndLaterOnesReuseItsWindow();
    void aMissingOrDamagedModuleIsNamedAndTheWorksheetComesBack();
};

void ResultsModuleTest::theFirstComputeLoadsTheModuleAndLaterOnesReuseItsWindow() {
    ProgramRoad road({QStringLiteral(ZALK_RESULTS_MODULE_PATH)});
    QCOMPARE(road.attempts, 0);
    road.compute("20", "30");
    QCOMPARE(road.attempts, 1);
    QVERIFY(road.results);
    QVERIFY(road.results->isVisible());
    QVERIFY(!road.worksheet.isVisible());
    QVERIFY(road.shownReport().contains(
        "T score for Retrospective Scale (+ 95% limits)=  43 (38 to 51)"));

    // "Return to Worksheet" reaches the worksheet through the joined signal.
    road.results->findChild<QPushButton *>("cmdReturn")->click();
    QVERIFY(road.worksheet.isVisible());
    road.compute("8", "40");
    QCOMPARE(road.attempts, 1);
    QVERIFY(road.shownReport().contains("RETROSPECTIVE scale= 8"));
    QVERIFY(road.shownReport().contains("RETROSPECTIVE scale= 20"));
    QVERIFY(road.dialogs.texts(RecordingDialogs::Kind::Error).empty());

    // Exit in the results window, answered Yes, is the worksheet's: the program ends on it.
    QSignalSpy exits(&road.worksheet, &TfrmTemplate::exitRequested);
    road.dialogs.answers.push_back(true);
    road.results->findChild<QPushButton *>("cmdExit")->click();
    QCOMPARE(exits.count(), 1);
}

void ResultsModuleTest::aMissingOrDamagedModuleIsNamedAndTheWorksheetComesBack() {
    QTemporaryDir folder;
    const QString missing = folder.filePath("ziredevev-results.so");
    const QString damaged = folder.filePath("damaged/ziredevev-results.so");
    QVERIFY(QDir(folder.path()).mkpath("damaged"));
    QFile file(damaged);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a module");
    file.close();

    ProgramRoad absent({missing});
    absent.compute("20", "30");
    QCOMPARE(
        absent.dialogs.texts(RecordingDialogs::Kind::Error),
        std::vector<std::string>{"The results window cannot be opened:\nits module is missing (" +
                                 missing.toStdString() + ")."});
    QVERIFY(absent.worksheet.isVisible());
    QVERIFY(QFile::exists(absent.folder.filePath("zalk.txt"))); // the Compute was kept
    absent.compute("20", "30");
    QCOMPARE(absent.attempts, 2); // each Compute tries again

    ProgramRoad broken({missing, damaged});
    broken.compute("20", "30");
    const std::vector<std::string> errors = broken.dialogs.texts(RecordingDialogs::Kind::Error);
    QCOMPARE(errors.size(), 1u);
    QVERIFY(errors[0].starts_with("The results window cannot be opened:\n"));
    QVERIFY2(errors[0].find(damaged.toStdString()) != std::string::npos, errors[0].c_str());
    QVERIFY(broken.worksheet.isVisible());
}

QTEST_MAIN(ResultsModuleTest)
#include "results_module_test.moc"
