// The clinical document holds what the results window shows, through any sequence of edits: a
// seeded run of typing, deleting across reports, select-all and type, undo and redo over three
// reports of three cases, checked after every step.
#include "results_report.h"
#include "window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <random>

using namespace zalk;

class DocumentTruthTest : public QObject {
    Q_OBJECT

  private slots:
    void theDocumentIsTheWindowsTextThroughAnyEdits();
};

namespace {
const QString Separator = QString::fromLatin1(ReportSeparator.data(), ReportSeparator.size());

QStringList lines(const QString &text) {
    return text.split(QLatin1Char('\n'));
}

// The lines a document must hold: the window's own separators, and blank lines before any
// text (which say nothing), are the window's alone.
QStringList documentable(QStringList shown) {
    shown.removeAll(Separator);
    while (!shown.isEmpty() && shown.constFirst().trimmed().isEmpty())
        shown.removeFirst();
    return shown;
}

// As a user does it: "Case details...", a case identifier, OK (the newest report is ticked).
void giveTheNewestReportItsCase(ProgramWindows &w, const QString &caseId) {
    QTimer::singleShot(0, [caseId] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->findChild<QLineEdit *>("txtCaseId")->setText(caseId);
        dialog->accept();
    });
    w.results->findChild<QAction *>("mnuCaseDetails")->trigger();
}

struct Scored {
    QString caseId;
    QStringList lines; // non-blank lines of the report as computed
};
} // namespace

void DocumentTruthTest::theDocumentIsTheWindowsTextThroughAnyEdits() {
    ProgramWindows w;
    std::vector<Scored> scored;
    const char *entries[][2] = {{"20", "30"}, {"8", "40"}, {"33", "21"}, {"12", "19"}};
    // Another Compute, for a person of a case of its own.
    const auto computeAnother = [&] {
        const auto k = scored.size();
        if (w.results->isVisible())
            w.resultsButton("cmdReturn")->click();
        w.field(1)->clear();
        w.field(2)->clear();
        w.compute(entries[k % 4][0], entries[k % 4][1]);
        giveTheNewestReportItsCase(w, QStringLiteral("CASE-%1").arg(k + 1));
        const ReportSection newest = w.results->clinicalDocument().back();
        Scored report{QString::fromStdString(newest.details.caseId), {}};
        for (const std::string &line : newest.lines)
            if (!QString::fromStdString(line).trimmed().isEmpty())
                report.lines << QString::fromStdString(line);
        scored.push_back(report);
        w.memoResults()->setFocus();
    };
    for (int k = 0; k < 3; ++k)
        computeAnother();
    QPlainTextEdit *memo = w.memoResults();
    memo->setFocus();
    std::mt19937 random(20261216);
    const auto at = [&](int size) {
        return static_cast<int>(std::uniform_int_distribution<int>(0, size)(random));
    };
    int charts = 0;
    for (int step = 0; step < 300; ++step) {
        const int kind = at(99);
        if (!std::any_of(scored.begin(), scored.end(), [&](const Scored &report) {
                return std::any_of(report.lines.begin(), report.lines.end(), [&](const QString &l) {
                    return lines(memo->toPlainText()).contains(l);
                });
            }))
            computeAnother(); // every report gone: the next person's comes after what stands
        const int length = static_cast<int>(memo->toPlainText().size());
        QTextCursor cursor = memo->textCursor();
        if (kind < 38) {
            cursor.setPosition(at(length));
            memo->setTextCursor(cursor);
            QTest::keyClicks(memo, kind % 2 ? "x y" : "Signed");
            if (kind % 3 == 0) {
                QTest::keyClick(memo, Qt::Key_Return);
                QTest::keyClicks(memo, "Second visit");
            }
        } else if (kind < 63) {
            const int from = at(length);
            cursor.setPosition(from);
            cursor.setPosition(std::min(length, from + at(kind < 41 ? 2500 : 120)),
                               QTextCursor::KeepAnchor);
            memo->setTextCursor(cursor);
            QTest::keyClick(memo, Qt::Key_Delete);
        } else if (kind < 65) {
            QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(memo, "Cancelled - wrong patient");
        } else if (kind < 90) {
            QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
        } else {
            QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        }
        const QStringList shown = lines(memo->toPlainText());
        QStringList documented;
        for (const ReportSection &section : w.results->clinicalDocument()) {
            for (const std::string &line : section.lines)
                documented << QString::fromStdString(line);
            if (!section.hasChart)
                continue;
            // A chart only while some of its report's text still stands.
            const QString caseId = QString::fromStdString(section.details.caseId);
            const auto report = std::find_if(scored.begin(), scored.end(),
                                             [&](const Scored &s) { return s.caseId == caseId; });
            QVERIFY2(report != scored.end(), qPrintable(caseId));
            const bool stands =
                std::any_of(report->lines.begin(), report->lines.end(),
                            [&](const QString &line) { return shown.contains(line); });
            QVERIFY2(stands, qPrintable(QStringLiteral("step %1: %2 drawn, none of its text stands")
                                            .arg(step)
                                            .arg(caseId)));
        }
        QCOMPARE(documentable(documented), documentable(shown));
        const std::vector<ReportSection> sections = w.results->clinicalDocument();
        charts += static_cast<int>(std::count_if(
            sections.begin(), sections.end(), [](const ReportSection &s) { return s.hasChart; }));
    }
    // The run went through documents with reports in them, not only through an emptied window.
    QVERIFY2(charts > 300, qPrintable(QString::number(charts)));
}

QTEST_MAIN(DocumentTruthTest)
#include "document_truth_test.moc"
