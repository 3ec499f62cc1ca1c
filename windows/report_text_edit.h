#pragma once

#include "document_sections.h"

#include <QPlainTextEdit>

namespace zalk {

// The results window's text, each character marked with whose it is (a report, the program's
// separator, or no report) in a property of its character format. Qt keeps the mark through
// deletion, undo and redo; this field gives it to new text:
// - the program's reports and separators are marked as they are appended;
// - typed or pasted text takes the owner of the text it is typed into (the character before
//   the caret, or at the start of a line that has text, the line's first character); where that
//   is a separator, the nearest text after it that is not, else before it; in an emptied
//   window, no report;
// - text cut or copied here and pasted here keeps its marks (a part of the clipboard of this
//   window's own, for as long as its reports are not cleared).
class ReportTextEdit : public QPlainTextEdit {
    Q_OBJECT

  public:
    explicit ReportTextEdit(QWidget *parent = nullptr);

    // Appends report `report`'s text (lines joined by '\n') below the text standing, after the
    // program's separator when text stands; one step for undo. Returns where its first line
    // (the separator's, when there is one) starts.
    int appendReport(int report, const QString &text);
    // Empties the field; what was cut or copied before is then pasted as typed.
    void clearReports();

    // The text from `from` to `to` (document positions) with its owners.
    OwnedText ownedText(int from, int to) const;
    OwnedText ownedText() const;
    OwnedText selectedOwnedText() const;

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;

  private:
    struct RawRun {
        int owner;
        QString text;
    };
    std::vector<RawRun> rawRuns(int from, int to) const;
    int ownerAt(int position) const;
    // The owner of text put at [from, to), the rest of the text as it stands around it.
    int typedOwner(int from, int to) const;
    // Runs an edit of the user's; what it adds takes its owner by the rule above.
    template <typename Edit> void ownNewText(Edit edit);
    void insertRuns(const std::vector<RawRun> &runs);

    QByteArray clipboardKey_;
};

} // namespace zalk
