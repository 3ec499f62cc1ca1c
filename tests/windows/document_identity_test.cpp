// Whose each part of the clinical document is: the results window is edited by keys as a user
// edits it (typing, Enter, deletions across reports and separators, select-all and type, cut,
// copy and paste, undo, redo, new Computes, case changes), and after every step the document's
// sections (text, case, chart figures, changed flag) are checked against a model of its own: a
// list of characters, each with the report that owns it.
#include "results_report.h"
#include "scale_scores.h"
#include "window_fixture.h"

#include <QAbstractUndoItem>
#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

#include <optional>
#include <random>

using namespace zalk;

// Each slot starts a Session of its own, edits through its methods and calls check() to compare
// window and model. The slots then read the expected cases from the model, which holds for the
// window because check() has just matched the two.
class DocumentIdentityTest : public QObject {
    Q_OBJECT

  private slots:
    void aDeletedReportNeverLendsItsCase();
    void aCorrectedReportReplacesTheMistypedOne();
    void aDeletedFirstReportStaysDeletedThroughUndoAndRedo();
    void aMovedReportTakesItsCaseAlong();
    void twoPeopleWithTheSameScoresStayTwo();
    void separatorsAreTheProgramsAndTheDialogListsWhatStands();
    void everyEditScriptKeepsEachTextWithItsReport();
};

namespace {
// Both markers are negative so that they can't meet a report's number, which is an index counted
// from 0; `owner >= 0` is therefore the test for text of a report.
constexpr int Separator = -2;
constexpr int NoReport = -1;
const QString SeparatorLine = QString::fromLatin1(ReportSeparator.data(), ReportSeparator.size());

// The owner is an index into the model's reports, or one of the two markers above. Line breaks are
// characters too and have owners, which decides whose an empty line is.
struct Char {
    QChar c;
    int owner;
};
using Text = QVector<Char>;

struct Report {
    // Stays as first computed whatever is done to the window; the changed flag comes from
    // comparing what is left of the report with this.
    QString text; // as computed
    QString caseId;
    ScaleScores scores;
};

struct Section {
    int owner; // a report, or NoReport
    QStringList lines;
};

bool blank(const QString &text) {
    return text.trimmed().isEmpty();
}

// What the window and its document must hold, kept by the rules alone.
class Model {
  public:
    QString plain() const {
        QString plain;
        for (const Char &c : text_)
            plain += c.c;
        return plain;
    }
    const Text &text() const { return text_; }
    const std::vector<Report> &reports() const { return reports_; }
    int size() const { return static_cast<int>(text_.size()); }

    // Typed or pasted from elsewhere in place of [from, to).
    void type(int from, int to, const QString &typed) {
        // The selection is taken out before the owner is looked up, so typing over text takes its
        // owner from what still stands beside the caret, not from what was replaced. Typing over
        // everything leaves nothing to ask, and the new text belongs to no report.
        Text next = text_;
        next.remove(from, to - from);
        const int owner = typedOwner(next, from);
        for (int k = 0; k < typed.size(); ++k)
            next.insert(from + k, {typed[k], owner});
        edit(next);
    }
    void remove(int from, int to) {
        Text next = text_;
        next.remove(from, to - from);
        edit(next);
    }
    // Text cut or copied in the window, pasted in place of [from, to) with its owners.
    void paste(int from, int to, const Text &clip) {
        // The clip's owners are kept instead of asking typedOwner(). Text copied rather than cut
        // then stands twice under one owner, and ownText() returns both, so its report counts as
        // changed.
        Text next = text_;
        next.remove(from, to - from);
        for (int k = 0; k < clip.size(); ++k)
            next.insert(from + k, clip[k]);
        edit(next);
    }
    Text slice(int from, int to) const { return text_.mid(from, to - from); }
    // The program appends a report: its separator, when text stands, then its text.
    QString separatorBeforeNext() const {
        if (text_.isEmpty())
            return {};
        // Text ending in a line break needs no second one: "ab" is followed by a break, the
        // separator line and a break, "ab\n" by the separator line and a break alone.
        const bool lastLineEmpty = text_.back().c == QLatin1Char('\n');
        return (lastLineEmpty ? QString() : QStringLiteral("\n")) + SeparatorLine + "\n";
    }
    // The separator's line breaks belong to the separator as well. The new report's number is the
    // count of reports before it is added, so the characters must be made before the push_back
    // below.
    void compute(const Report &report) {
        Text next = text_;
        for (const QChar c : separatorBeforeNext())
            next.push_back({c, Separator});
        for (const QChar c : report.text)
            next.push_back({c, static_cast<int>(reports_.size())});
        reports_.push_back(report);
        edit(next);
    }
    // Changes no text and records no step, so undo and redo leave a report's case as it was last
    // set.
    void setCase(int report, const QString &caseId) {
        reports_[std::size_t(report)].caseId = caseId;
    }
    bool undo() { return step(undone_, redone_); }
    bool redo() { return step(redone_, undone_); }
    // The history goes with the text, because its snapshots hold report numbers and numbering
    // starts again from 0.
    void clear() {
        text_.clear();
        reports_.clear();
        undone_.clear();
        redone_.clear();
    }

    // Gathers the report's characters in document order wherever they stand, so a report moved
    // whole, or parted by another's text, still gives its full text.
    QString ownText(int report) const {
        QString own;
        for (const Char &c : text_)
            if (c.owner == report)
                own += c.c;
        return own;
    }
    // A report of which just spaces or line breaks are left no longer stands: it is not expected
    // in the case dialog, and its remains count as text of no report.
    bool stands(int report) const { return !blank(ownText(report)); }
    std::vector<int> standingReports() const {
        std::vector<int> standing;
        for (int k = 0; k < static_cast<int>(reports_.size()); ++k)
            if (stands(k))
                standing.push_back(k);
        return standing;
    }

    // The document's sections by the rules, character by character.
    std::vector<Section> sections() const {
        // Built in two passes: first the text is cut wherever the owner changes, even within a
        // line, then blank pieces are dropped and neighbours of one owner joined.
        std::vector<Section> built;
        std::vector<bool> standing(reports_.size());
        for (const int k : standingReports())
            standing[std::size_t(k)] = true;
        // The remains of a report that no longer stands are shown as NoReport. The check for a
        // negative owner comes before the index into `standing`.
        const auto shownOwner = [&standing](int owner) {
            return owner == Separator                           ? Separator
                   : owner >= 0 && standing[std::size_t(owner)] ? owner
                                                                : NoReport;
        };
        // A change of owner opens a section with one empty line, whatever `newLine` says;
        // otherwise `newLine` adds a line to the current section. Without a character, the line
        // stays empty.
        const auto put = [&built](int owner, std::optional<QChar> c, bool newLine) {
            if (built.empty() || built.back().owner != owner)
                built.push_back({owner, {QString()}});
            else if (newLine)
                built.back().lines << QString();
            if (c)
                built.back().lines.back() += *c;
        };
        int lineStart = 0;
        std::optional<int> startedBy;
        // The bound includes size() so that the empty line after a final break is visited: for
        // "a\n" the line starts are 0 and 2, and 2 is the size.
        while (lineStart <= size() && !text_.isEmpty()) {
            int lineEnd = lineStart;
            while (lineEnd < size() && text_[lineEnd].c != QLatin1Char('\n'))
                ++lineEnd;
            // The last line has no break to end it, so there is no owner to read.
            const std::optional<int> endedBy =
                lineEnd < size() ? std::optional<int>(text_[lineEnd].owner) : std::nullopt;
            // An empty line has no characters to tell its owner, so it goes to the owner of the
            // break that ends it, or, at the end of the text, of the break before it. Empty lines
            // of a separator are left out.
            if (lineEnd == lineStart) {
                const std::optional<int> owner = endedBy ? endedBy : startedBy;
                if (owner && shownOwner(*owner) != Separator)
                    put(shownOwner(*owner), std::nullopt, true);
            }
            // Stays true past separator characters, so text typed behind a separator on its line
            // still starts a line of its own.
            bool newLine = true;
            for (int k = lineStart; k < lineEnd; ++k) {
                const int owner = shownOwner(text_[k].owner);
                if (owner == Separator)
                    continue;
                put(owner, text_[k].c, newLine);
                newLine = false;
            }
            startedBy = endedBy;
            lineStart = lineEnd + 1;
        }
        std::vector<Section> sections;
        // Dropping comes before joining: a blank piece of another owner between two pieces of
        // report 0 disappears, and the two become one section. Their lines are appended, not
        // merged, so a line split this way stays two lines.
        for (const Section &section : built) {
            if (std::all_of(section.lines.begin(), section.lines.end(), blank))
                continue;
            if (!sections.empty() && sections.back().owner == section.owner)
                sections.back().lines << section.lines;
            else
                sections.push_back(section);
        }
        return sections;
    }

  private:
    // Typed text's owner: the character before the caret, or at the start of a line with text
    // the line's first; past a separator, the nearest text after it, else before it.
    static int typedOwner(const Text &text, int at) {
        // With "A\n" of report 0 followed by "B" of report 1, position 1 looks at "A" and gives 0,
        // while position 2 starts a line with text, looks at "B" and gives 1. On an empty last
        // line the break before the caret decides. At position 0 with no text on the line, `from`
        // is -1 and the searches below take over.
        const int size = static_cast<int>(text.size());
        const bool lineStart = at == 0 || text[at - 1].c == QLatin1Char('\n');
        const bool lineHasText = at < size && text[at].c != QLatin1Char('\n');
        const int from = lineStart && lineHasText ? at : at - 1;
        if (from >= 0 && text[from].owner != Separator)
            return text[from].owner;
        // Text below is tried before text above, so typing at the end of a separator line goes to
        // the report under it.
        for (int k = at; k < size; ++k)
            if (text[k].owner != Separator)
                return text[k].owner;
        for (int k = at - 1; k >= 0; --k)
            if (text[k].owner != Separator)
                return text[k].owner;
        return NoReport;
    }
    // Keeps the whole text before the edit as one step, and drops what could be redone, as an
    // editor does after a new edit.
    void edit(const Text &next) {
        undone_.push_back(text_);
        redone_.clear();
        text_ = next;
    }
    // Undo and redo are the same move with the stacks exchanged: the present text goes to one, the
    // last of the other becomes the text. With nothing to take, the text stays as it is.
    bool step(std::vector<Text> &from, std::vector<Text> &to) {
        if (from.empty())
            return false;
        to.push_back(text_);
        text_ = from.back();
        from.pop_back();
        return true;
    }

    Text text_;
    // Grows until clear() and loses no entry when text is deleted, so the owners in the undo and
    // redo snapshots stay valid.
    std::vector<Report> reports_;
    std::vector<Text> undone_;
    std::vector<Text> redone_;
};

// A step of undo that does nothing, put before and after each edit of the test's, so that an
// undo or redo of the model's is a run of the window's from one mark to the other (Qt joins
// typing at adjacent places into one step, and makes some edits two).
class StepMark : public QAbstractUndoItem {
  public:
    // Going back, an edit's closing mark fires first and its opening mark last; going forward it
    // is the other way round. The value left in `fired_` thus tells which end of the edit was
    // reached.
    StepMark(bool opens, std::optional<bool> &fired) : opens_(opens), fired_(fired) {}
    void undo() override { fired_ = opens_; }
    void redo() override { fired_ = opens_; }

  private:
    bool opens_;
    std::optional<bool> &fired_;
};

// The real windows driven by keys, beside the model, compared after every step.
class Session {
  public:
    Session() { memo()->setFocus(); }

    QPlainTextEdit *memo() const { return w_.memoResults(); }
    Model &model() { return model_; }
    // Lines a report of the model has.
    int linesOf(int report) const {
        // Counts the text as computed, not as it now stands in the window.
        return static_cast<int>(
                   model_.reports()[std::size_t(report)].text.count(QLatin1Char('\n'))) +
               1;
    }
    int lineStart(int line) const {
        const QStringList lines = model_.plain().split(QLatin1Char('\n'));
        int position = 0;
        for (int k = 0; k < line && k < lines.size(); ++k)
            position += static_cast<int>(lines[k].size()) + 1;
        return std::min(position, model_.size());
    }

    // The report's text is taken from the window, so its wording isn't tested here; what is tested
    // is where it goes. The figures are computed separately from the same inputs, to compare with
    // those in the document's sections.
    void compute(const char *retrospective, const char *prospective, const QString &caseId,
                 const QString &notes = {}) {
        if (w_.results->isVisible())
            w_.resultsButton("cmdReturn")->click();
        w_.field(1)->clear();
        w_.field(2)->clear();
        const QString before = memo()->toPlainText();
        beginStep();
        w_.worksheet->findChild<QPlainTextEdit *>("memoComments")->setPlainText(notes);
        w_.compute(retrospective, prospective);
        const QString after = memo()->toPlainText();
        // Must be asked before model_.compute(), which appends the report and would make this the
        // separator for the one after.
        const QString separator = model_.separatorBeforeNext();
        QVERIFY2(after.startsWith(before + separator),
                 "the report goes below the text standing, after one separator line");
        Report report{after.mid(before.size() + separator.size()), QString(), {}};
        report.scores = ComputeScaleScores(QByteArray(retrospective).toDouble(),
                                           QByteArray(prospective).toDouble(), {});
        model_.compute(report);
        endStep();
        // Done after the closing mark, as a case is no part of the text's undo steps, and after
        // model_.compute(), so that the last index is the new report.
        setCase(static_cast<int>(model_.reports().size()) - 1, caseId);
        memo()->setFocus();
    }

    // As a user does it: "Case details...", the report ticked alone, a case identifier, OK.
    void setCase(int report, const QString &caseId) {
        QStringList listed;
        // The handler is set up before the action is triggered; `listed` is compared right after,
        // so the dialog must have been filled and accepted by then.
        WhenDialogOpens<QDialog>([&](QDialog *dialog) {
            dialog->findChild<QLineEdit *>("txtCaseId")->setText(caseId);
            auto *reports = dialog->findChild<QListWidget *>("lstReports");
            for (int row = 0; row < reports->count(); ++row) {
                QListWidgetItem *item = reports->item(row);
                // Rows are matched by the report number they hold, not by position, since deleted
                // reports have no row: with reports 0 and 2 standing, row 1 is report 2.
                const bool chosen = item->data(Qt::UserRole).toInt() == report;
                item->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
                // The last row is kept out of the comparison, as the list has one row more than
                // there are standing reports.
                if (row + 1 < reports->count())
                    listed << item->data(Qt::UserRole).toString();
            }
            dialog->accept();
        });
        w_.results->findChild<QAction *>("mnuCaseDetails")->trigger();
        QStringList standing;
        for (const int k : model_.standingReports())
            standing << QString::number(k);
        QCOMPARE(listed, standing);
        model_.setCase(report, caseId);
    }

    // Model indexes serve as cursor positions because a line break counts as one character in
    // both.
    void select(int from, int to) {
        QTextCursor cursor = memo()->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        memo()->setTextCursor(cursor);
    }
    void type(int from, int to, const QString &text) {
        select(from, to);
        beginStep();
        // A break is typed with the Return key, as a user does, while the model gets it as "\n".
        if (text == QLatin1String("\n"))
            QTest::keyClick(memo(), Qt::Key_Return);
        else
            QTest::keyClicks(memo(), text);
        model_.type(from, to, text);
        endStep();
    }
    void remove(int from, int to) {
        // With nothing selected, Delete would take the character after the caret while the model
        // removed none.
        if (from >= to)
            return;
        select(from, to);
        beginStep();
        QTest::keyClick(memo(), Qt::Key_Delete);
        model_.remove(from, to);
        endStep();
    }
    // Ctrl+Home, Down `down` times, Shift+Down `lines` times, Delete: lines selected as a user
    // selects them.
    void removeLinesByKeys(int down, int lines) {
        QTest::keyClick(memo(), Qt::Key_Home, Qt::ControlModifier);
        for (int k = 0; k < down; ++k)
            QTest::keyClick(memo(), Qt::Key_Down);
        for (int k = 0; k < lines; ++k)
            QTest::keyClick(memo(), Qt::Key_Down, Qt::ShiftModifier);
        // The range is read from the window's cursor, since the keys chose it, and before Delete,
        // which collapses the selection.
        const int from = memo()->textCursor().selectionStart();
        const int to = memo()->textCursor().selectionEnd();
        beginStep();
        QTest::keyClick(memo(), Qt::Key_Delete);
        model_.remove(from, to);
        endStep();
    }
    // The model has no text left when the typing is placed, so the new text belongs to no report
    // and none of the earlier ones stands.
    void typeOverEverything(const QString &text) {
        beginStep();
        QTest::keyClick(memo(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(memo(), text);
        model_.type(0, model_.size(), text);
        endStep();
    }
    // Cut (or copied) [from, to) and pasted at `at` of the text then standing.
    void move(int from, int to, int at, bool cut) {
        // With nothing selected, cut and copy leave the clipboard alone, and the paste would bring
        // in whatever it held before.
        if (from >= to)
            return;
        const Text clip = model_.slice(from, to);
        select(from, to);
        beginStep();
        QTest::keyClick(memo(), cut ? Qt::Key_X : Qt::Key_C, Qt::ControlModifier);
        // Cutting and pasting are two edits and so two steps of undo, each between its own marks;
        // copying changes nothing, so its single pair encloses the paste.
        if (cut) {
            model_.remove(from, to);
            endStep();
            beginStep();
        }
        // The place counts in the text after the cut, which may now be shorter: with 100
        // characters, 40 of them cut, a place of 90 becomes 60.
        at = std::min(at, model_.size());
        select(at, at);
        QTest::keyClick(memo(), Qt::Key_V, Qt::ControlModifier);
        model_.paste(at, at, clip);
        endStep();
    }
    // The clipboard holds plain text with no owners, so the model treats it as typed: all of it
    // goes to the one owner found at the caret.
    void pasteFromElsewhere(int from, int to, const QString &text) {
        QGuiApplication::clipboard()->setText(text);
        select(from, to);
        beginStep();
        QTest::keyClick(memo(), Qt::Key_V, Qt::ControlModifier);
        model_.type(from, to, text);
        endStep();
    }
    // One step of the model may take several key presses in the window. With nothing left to undo,
    // both must stay unchanged.
    void undo() {
        pressUntilMark(Qt::ControlModifier, true);
        model_.undo();
    }
    void redo() {
        pressUntilMark(Qt::ControlModifier | Qt::ShiftModifier, false);
        model_.redo();
    }
    void clearResults() {
        w_.resultsButton("cmdClearResults")->click();
        model_.clear();
        memo()->setFocus();
    }

    // The window shows the model's text, and the document's sections are the model's.
    void check(const QString &step) const {
        const QString shown = memo()->toPlainText();
        const QString modelled = model_.plain();
        // The text is compared first, because differing sections would say little if the
        // characters already differ. The message gives the first differing place and up to 40
        // characters from it on either side.
        if (shown != modelled) {
            int at = 0;
            while (at < shown.size() && at < modelled.size() && shown[at] == modelled[at])
                ++at;
            QFAIL(qPrintable(step +
                             QStringLiteral(": the window differs from the model at %1 "
                                            "(window %2, model %3 characters): \"%4\" / \"%5\"")
                                 .arg(at)
                                 .arg(shown.size())
                                 .arg(modelled.size())
                                 .arg(shown.mid(at, 40), modelled.mid(at, 40))));
        }
        const std::vector<ReportSection> real = w_.results->clinicalDocument();
        const std::vector<Section> expected = model_.sections();
        QVERIFY2(real.size() == expected.size(),
                 qPrintable(step + QStringLiteral(": %1 sections, %2 expected")
                                       .arg(real.size())
                                       .arg(expected.size())));
        for (std::size_t s = 0; s < real.size(); ++s) {
            const QString where = step + QStringLiteral(", section %1").arg(s + 1);
            QStringList lines;
            for (const std::string &line : real[s].lines)
                lines << QString::fromStdString(line);
            QVERIFY2(lines == expected[s].lines, qPrintable(where + ": its text"));
            // Text of no report must come without a chart, and has no case or figures to compare,
            // hence the `continue` below.
            QVERIFY2(real[s].hasChart == (expected[s].owner >= 0), qPrintable(where + ": chart"));
            if (expected[s].owner < 0)
                continue;
            const Report &report = model_.reports()[std::size_t(expected[s].owner)];
            QVERIFY2(QString::fromStdString(real[s].details.caseId) == report.caseId,
                     qPrintable(where + ": case " + QString::fromStdString(real[s].details.caseId) +
                                ", " + report.caseId + " expected"));
            const ScaleScores &figures = real[s].scores;
            QVERIFY2(figures.Retrospective.T == report.scores.Retrospective.T &&
                         figures.Prospective.T == report.scores.Prospective.T &&
                         figures.Total.Upper == report.scores.Total.Upper,
                     qPrintable(where + ": chart figures"));
            // Judged on all that stands of the report, not on this section alone, so every section
            // of a report split in several carries the same flag.
            const bool changed = model_.ownText(expected[s].owner) != report.text;
            QVERIFY2(real[s].edited == changed, qPrintable(where + ": changed flag"));
        }
    }

  private:
    void beginStep() { memo()->document()->appendUndoItem(new StepMark(true, fired_)); }
    void endStep() { memo()->document()->appendUndoItem(new StepMark(false, fired_)); }
    // Ctrl+Z (or Ctrl+Shift+Z) until the edit's opening (closing) mark is passed.
    void pressUntilMark(Qt::KeyboardModifiers keys, bool opening) {
        // The mark left by an earlier run would otherwise end the loop before the first press. An
        // empty value equals neither true nor false, so the loop goes on until a mark fires; the
        // limit of 64 presses ends it when there is none to reach.
        fired_.reset();
        for (int press = 0; press < 64 && fired_ != opening; ++press)
            QTest::keyClick(memo(), Qt::Key_Z, keys);
    }

    ProgramWindows w_;
    Model model_;
    // The last mark passed: true for an opening one, false for a closing one, empty when none has
    // fired since the reset. The marks refer to this very member.
    std::optional<bool> fired_;
};

// One entry for each section in document order, "-" for text of no report; a report parted by
// another's text appears twice. It reads the model alone, so it says something of the window just
// after check().
QStringList casesOf(Session &s) {
    QStringList cases;
    for (const Section &section : s.model().sections())
        cases << (section.owner < 0 ? QStringLiteral("-")
                                    : s.model().reports()[std::size_t(section.owner)].caseId);
    return cases;
}

// Three persons' reports, each of its own case, with notes of their own or none.
void threeReports(Session &s, bool notes = true) {
    const auto notesOf = [notes](const char *name) {
        return notes ? QStringLiteral("Notes of %1").arg(QLatin1String(name)) : QString();
    };
    // The three pairs of scores differ, so a section given another report's figures is noticed.
    s.compute("20", "30", QStringLiteral("CASE-A"), notesOf("A"));
    s.compute("25", "35", QStringLiteral("CASE-B"), notesOf("B"));
    s.compute("30", "12", QStringLiteral("CASE-C"), notesOf("C"));
    s.check(QStringLiteral("three reports"));
}
} // namespace

// B's lines from its title on, its separator and C's first lines selected by lines and deleted:
// B's first, blank line is all that is left of it.
void DocumentIdentityTest::aDeletedReportNeverLendsItsCase() {
    Session s;
    threeReports(s, false);
    // The blank line left of B makes no section, so C's remaining lines must show C's own case and
    // not B's.
    s.removeLinesByKeys(26, 27);
    s.check(QStringLiteral("B deleted"));
    QCOMPARE(casesOf(s), (QStringList{"CASE-A", "CASE-C"}));
}

void DocumentIdentityTest::aCorrectedReportReplacesTheMistypedOne() {
    Session s;
    s.compute("20", "30", QStringLiteral("CASE-A"));
    const int endOfA = s.model().size();
    s.compute("25", "35", QStringLiteral("CASE-B"));
    // Starting at A's end takes the separator along with B, so the next compute has to put a new
    // one.
    s.remove(endOfA, s.model().size());
    s.compute("25", "36", QStringLiteral("CASE-B"));
    s.check(QStringLiteral("B corrected"));
    QCOMPARE(casesOf(s), (QStringList{"CASE-A", "CASE-B"}));
    // Both B reports have the same case, so the number alone tells them apart: the deleted one
    // keeps 1 and the corrected one is 2.
    QCOMPARE(s.model().sections()[1].owner, 2);
}

void DocumentIdentityTest::aDeletedFirstReportStaysDeletedThroughUndoAndRedo() {
    Session s;
    threeReports(s);
    s.remove(0, s.lineStart(s.linesOf(0) + 1));
    s.check(QStringLiteral("A deleted"));
    QCOMPARE(casesOf(s), (QStringList{"CASE-B", "CASE-C"}));
    s.undo();
    s.check(QStringLiteral("undone"));
    QCOMPARE(casesOf(s), (QStringList{"CASE-A", "CASE-B", "CASE-C"}));
    s.redo();
    s.check(QStringLiteral("redone"));
    QCOMPARE(casesOf(s), (QStringList{"CASE-B", "CASE-C"}));
}

void DocumentIdentityTest::aMovedReportTakesItsCaseAlong() {
    Session s;
    threeReports(s);
    // The end is given as it was before the cut, and move() brings it down to the shortened text.
    // A lands straight after C's last character, where the owners part the sections, not a
    // separator.
    s.move(0, s.lineStart(s.linesOf(0) + 1), s.model().size(), true);
    s.check(QStringLiteral("A moved to the end"));
    QCOMPARE(casesOf(s), (QStringList{"CASE-B", "CASE-C", "CASE-A"}));
}

void DocumentIdentityTest::twoPeopleWithTheSameScoresStayTwo() {
    Session s;
    s.compute("20", "30", QStringLiteral("CASE-X"));
    s.compute("20", "30", QStringLiteral("CASE-Y"));
    // The scores of both are equal, so neither figures nor scores in the text can tell which one
    // is left; the case must follow the characters that stand.
    s.remove(0, s.lineStart(s.linesOf(0) + 1));
    s.check(QStringLiteral("X deleted"));
    QCOMPARE(casesOf(s), QStringList{"CASE-Y"});
}

void DocumentIdentityTest::separatorsAreTheProgramsAndTheDialogListsWhatStands() {
    Session s;
    s.compute("20", "30", QStringLiteral("CASE-A"));
    const int endOfA = s.model().size();
    s.compute("25", "35", QStringLiteral("CASE-B"));
    // The last report deleted from its separator to the end: nothing of it, A unchanged.
    s.remove(endOfA, s.model().size());
    s.check(QStringLiteral("B deleted to the end"));
    QCOMPARE(casesOf(s), QStringList{"CASE-A"});
    QVERIFY(!s.model().sections().empty());
    // The dialog lists A alone now.
    s.setCase(0, QStringLiteral("CASE-A2"));
    // A separator line pasted from elsewhere is text of the report it is pasted into.
    s.pasteFromElsewhere(s.model().size(), s.model().size(), "\n" + SeparatorLine + "\nSigned");
    s.check(QStringLiteral("a separator pasted"));
    // The pasted text starts with a break that ends A's last line, so its two lines follow at
    // index linesOf(0). Its separator line is owned by A and therefore isn't left out of the
    // section.
    QCOMPARE(s.model().sections().back().lines.mid(s.linesOf(0)),
             (QStringList{SeparatorLine, "Signed"}));
}

void DocumentIdentityTest::everyEditScriptKeepsEachTextWithItsReport() {
    // An unset variable, or one that isn't a number, reads as 0 and gives 2000 scripts.
    const int scripts = qEnvironmentVariableIntValue("ZALK_IDENTITY_SCRIPTS") > 0
                            ? qEnvironmentVariableIntValue("ZALK_IDENTITY_SCRIPTS")
                            : 2000;
    // A fixed seed makes the same build run the same scripts each time, so a failing script and
    // step can be reached again.
    std::mt19937 random(20261218);
    // Both ends are included: pick(2) gives 0, 1 or 2. A negative bound counts as 0.
    const auto pick = [&random](int high) {
        return std::uniform_int_distribution<int>(0, std::max(0, high))(random);
    };
    // The fourth pair repeats the first, so scripts also meet different people with equal scores.
    const char *entries[][2] = {{"20", "30"}, {"25", "35"}, {"30", "12"}, {"20", "30"}};
    const QString words[] = {"x y", "Signed", SeparatorLine, "Second visit"};
    Session s;
    // Not reset between scripts, so each case identifier is given once in the whole run and a case
    // from an earlier report can't pass for the right one.
    int people = 0;
    const auto computeAnother = [&] {
        const auto *e = entries[people % 4];
        s.compute(e[0], e[1], QStringLiteral("CASE-%1").arg(++people));
    };
    // A place in the text: anywhere, or where lines and owners meet.
    const auto place = [&] {
        const Text &text = s.model().text();
        // Two times in three any position will do; otherwise one is drawn from the edges, where
        // the choice of owner is hardest and a random position would seldom fall.
        if (pick(2) > 0 || text.isEmpty())
            return pick(s.model().size());
        std::vector<int> edges{0, s.model().size()};
        for (int k = 1; k < text.size(); ++k)
            if (text[k].owner != text[k - 1].owner || text[k - 1].c == QLatin1Char('\n'))
                edges.push_back(k);
        return edges[std::size_t(pick(static_cast<int>(edges.size()) - 1))];
    };
    const auto range = [&](int longest) {
        const int from = place();
        // Cut to the end of the text, and possibly empty when 0 is drawn.
        return std::pair{from, std::min(s.model().size(), from + pick(longest))};
    };
    for (int script = 0; script < scripts; ++script) {
        s.clearResults();
        for (int k = 0; k < 3; ++k)
            computeAnother();
        const int steps = 4 + pick(8);
        for (int step = 0; step < steps; ++step) {
            const int kind = pick(99);
            // Odd kinds reach up to 40 characters, for edits within a few lines, even ones up to
            // 1200, for longer stretches.
            const auto [from, to] = range(kind % 2 ? 40 : 1200);
            if (qEnvironmentVariableIsSet("ZALK_IDENTITY_TRACE"))
                qInfo("script %d step %d kind %d from %d to %d size %d", script, step, kind, from,
                      to, s.model().size());
            // The bounds are shares of 100: kinds 0 to 7 insert a word, 8 to 17 type it over the
            // range, 18 to 23 press Return, and so on down to case changes from 92. A deletion is
            // widened to at least one character unless it starts at the end of the text.
            if (kind < 18)
                s.type(from, kind < 8 ? from : to, words[pick(3)]);
            else if (kind < 24)
                s.type(from, from, QStringLiteral("\n"));
            else if (kind < 40)
                s.remove(from, std::max(to, std::min(from + 1, s.model().size())));
            else if (kind < 42)
                s.typeOverEverything(QStringLiteral("Cancelled - wrong patient"));
            else if (kind < 52)
                s.move(from, to, place(), kind < 49);
            else if (kind < 56)
                s.pasteFromElsewhere(from, kind % 2 ? to : from, words[pick(3)] + "\n");
            else if (kind < 74)
                s.undo();
            else if (kind < 84)
                s.redo();
            else if (kind < 92)
                computeAnother();
            else if (const std::vector<int> standing = s.model().standingReports();
                     !standing.empty())
                s.setCase(standing[std::size_t(pick(int(standing.size()) - 1))],
                          QStringLiteral("CASE-%1").arg(++people));
            // A failed check inside a Session method leaves just that method, perhaps with the
            // model not yet updated, so the script has to stop here before comparing further.
            if (QTest::currentTestFailed())
                return;
            s.check(QStringLiteral("script %1, step %2 (kind %3)").arg(script).arg(step).arg(kind));
            if (QTest::currentTestFailed())
                return;
        }
    }
}

// The class is declared in a .cpp file, so the code that moc generates for its Q_OBJECT has to be
// included here, after the class.
QTEST_MAIN(DocumentIdentityTest)
#include "document_identity_test.moc"
