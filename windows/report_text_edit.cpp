/*
 * Keeps an owner number on the characters of the text and hands the text out as runs of one owner
 * each. Appended reports are marked directly, while typing goes through ownNewText, which asks
 * typedOwner whose text it is. Copying stores the runs of the selection under the window's key;
 * pasting restores them through insertRuns when the key still matches, and otherwise treats the
 * text as typed. Reading and copying share rawRuns, so both see the same owners. Text and owner go
 * into the same undo step, so that undoing cannot part them.
 */
#include "report_text_edit.h"

#include "qt_text.h"
#include "results_report.h"

#include <QDataStream>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QUuid>

namespace zalk {

namespace {
// Qt leaves property numbers from UserProperty upwards to the application, so this one does not
// collide with a format property of Qt's own.
constexpr int OwnerProperty = QTextFormat::UserProperty + 1;
// Cut or copied text of this window with its owners: the window's key, then the runs.
const QString OwnedTextMime = QStringLiteral("application/x-ziredevev-owned-text");
// A run pasted from elsewhere: it takes the owner typed text would.
constexpr int TypedOwner = -100;

int ownerOf(const QTextFormat &format) {
    return format.hasProperty(OwnerProperty) ? format.intProperty(OwnerProperty) : NoReportText;
}

QTextCharFormat ownedFormat(QTextCharFormat format, int owner) {
    format.setProperty(OwnerProperty, owner);
    return format;
}

QByteArray newClipboardKey() {
    return QUuid::createUuid().toByteArray();
}
} // namespace

ReportTextEdit::ReportTextEdit(QWidget *parent)
    : QPlainTextEdit(parent), clipboardKey_(newClipboardKey()) {}

// With "abc" standing, the caret is at 3 and a line end is added, so the separator starts at 4.
// With "abc" and a line end standing, the caret is already at 4 in an empty line, and the result
// is 4 again. In an empty field it is 0.
int ReportTextEdit::appendReport(int report, const QString &text) {
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End);
    int start = cursor.position();
    if (!document()->isEmpty()) {
        // A final line end does not start a line: the separator goes in the empty line after it.
        const QString lineEnd = cursor.block().text().isEmpty() ? QString() : QStringLiteral("\n");
        start += static_cast<int>(lineEnd.size());
        cursor.insertText(lineEnd + ToQString(ReportSeparator) + QLatin1Char('\n'),
                          ownedFormat({}, SeparatorText));
    }
    cursor.insertText(text, ownedFormat({}, report));
    cursor.endEditBlock();
    return start;
}

void ReportTextEdit::clearReports() {
    clear();
    // Owner numbers copied before the clear could otherwise be taken for those of reports appended
    // later.
    clipboardKey_ = newClipboardKey();
}

std::vector<ReportTextEdit::RawRun> ReportTextEdit::rawRuns(int from, int to) const {
    std::vector<RawRun> runs;
    // Neighbouring pieces of one owner are joined, so two runs in a row always differ in owner.
    // ownNewText relies on this when it takes a single run as proof of a single owner.
    const auto add = [&runs](int owner, const QString &text) {
        if (!runs.empty() && runs.back().owner == owner)
            runs.back().text += text;
        else if (!text.isEmpty())
            runs.push_back({owner, text});
    };
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // The fragment is cut to the range asked for: one at 10 of length 5, asked for 12 to
            // 14, gives the two characters from its offset 2.
            const int start = std::max(from, fragment.position());
            const int end = std::min(to, fragment.position() + fragment.length());
            if (start < end)
                add(ownerOf(fragment.charFormat()),
                    fragment.text().mid(start - fragment.position(), end - start));
        }
        // A line end's format is the next line's character format.
        const int lineEnd = block.position() + block.length() - 1;
        // The last block has no next one; the end mark Qt counts there is not part of the text and
        // is left out.
        if (lineEnd >= from && lineEnd < to && block.next().isValid())
            add(ownerOf(block.next().charFormat()), QString(QChar::ParagraphSeparator));
    }
    return runs;
}

OwnedText ReportTextEdit::ownedText(int from, int to) const {
    OwnedText text;
    // Each replacement puts one character for one, so up to the conversion to UTF-8 a run is as
    // long as its stretch of the document.
    for (RawRun &run : rawRuns(from, to)) {
        // As the window's plain text has them.
        run.text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        run.text.replace(QChar::LineSeparator, QLatin1Char('\n'));
        run.text.replace(QChar::Nbsp, QLatin1Char(' '));
        text.push_back({run.owner, run.text.toStdString()});
    }
    return text;
}

OwnedText ReportTextEdit::ownedText() const {
    // characterCount() includes the end mark of the last block; an empty document counts 1 and
    // gives the range 0 to 0.
    return ownedText(0, document()->characterCount() - 1);
}

OwnedText ReportTextEdit::selectedOwnedText() const {
    const QTextCursor caret = textCursor();
    return ownedText(caret.selectionStart(), caret.selectionEnd());
}

int ReportTextEdit::ownerAt(int position) const {
    const QTextBlock block = document()->findBlock(position);
    // A line end lies in no fragment; its owner is read from the next line, as in rawRuns.
    if (position == block.position() + block.length() - 1)
        return ownerOf(block.next().charFormat());
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (position >= fragment.position() && position < fragment.position() + fragment.length())
            return ownerOf(fragment.charFormat());
    }
    return NoReportText;
}

int ReportTextEdit::typedOwner(int from, int to) const {
    const QTextDocument *text = document();
    const int end = text->characterCount() - 1;
    const bool lineStart = from == 0 || text->characterAt(from - 1) == QChar::ParagraphSeparator;
    const bool lineHasText = to < end && text->characterAt(to) != QChar::ParagraphSeparator;
    // In the lines "ab" and "cd", a caret at 3 is at the start of "cd" and takes the owner of "c"
    // at 3, while a caret at 2 or 5 takes that of the character before it. In an empty line the
    // line end before it decides. At the start of the document with no text in the first line this
    // is -1, and the searches below decide.
    const int inheritedFrom = lineStart && lineHasText ? to : from - 1;
    if (inheritedFrom >= 0) {
        const int owner = ownerAt(inheritedFrom);
        if (owner != SeparatorText)
            return owner;
    }
    // Text typed on or next to a separator goes with the report below it.
    for (int position = to; position < end; ++position)
        if (const int owner = ownerAt(position); owner != SeparatorText)
            return owner;
    for (int position = from - 1; position >= 0; --position)
        if (const int owner = ownerAt(position); owner != SeparatorText)
            return owner;
    return NoReportText;
}

// `edit` must make its change before it returns, since the document is listened to only while it
// runs.
template <typename Edit> void ReportTextEdit::ownNewText(Edit edit) {
    // Typing at the caret takes the owner from its format, as one step of undo with the text.
    const QTextCursor caret = textCursor();
    if (!caret.hasSelection()) {
        const int owner = typedOwner(caret.position(), caret.position());
        if (ownerOf(caret.charFormat()) != owner)
            setCurrentCharFormat(ownedFormat(caret.charFormat(), owner));
    }
    // Text put in place of a selection is given its owner once the selection is gone, in the
    // same step of undo.
    std::vector<std::pair<int, int>> added;
    const auto listening = connect(document(), &QTextDocument::contentsChange, this,
                                   [&added](int from, int, int count) {
                                       if (count > 0)
                                           added.emplace_back(from, from + count);
                                   });
    // Positions are collected only here. The listener refers to a local list, and setting formats
    // also sends contentsChange, so it has to be disconnected before the loop below, which would
    // otherwise lengthen the list it walks.
    edit();
    disconnect(listening);
    for (const auto &[from, to] : added) {
        const int owner = typedOwner(from, to);
        const std::vector<RawRun> runs = rawRuns(from, to);
        // Text that already has the right owner throughout is left alone, which is the usual
        // result of typing at the caret.
        if (runs.size() == 1 && runs.front().owner == owner)
            continue;
        QTextCursor own(document());
        own.joinPreviousEditBlock();
        own.setPosition(from);
        own.setPosition(to, QTextCursor::KeepAnchor);
        // Merging sets the owner alone and leaves the other properties of the format as they are.
        own.mergeCharFormat(ownedFormat({}, owner));
        own.endEditBlock();
    }
}

void ReportTextEdit::keyPressEvent(QKeyEvent *event) {
    // Undo and redo bring back the owners with the text; a paste gives its own.
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo) ||
        event->matches(QKeySequence::Paste)) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    ownNewText([this, event] { QPlainTextEdit::keyPressEvent(event); });
}

// Composed characters arrive here and not as key presses, so they need the same treatment.
void ReportTextEdit::inputMethodEvent(QInputMethodEvent *event) {
    ownNewText([this, event] { QPlainTextEdit::inputMethodEvent(event); });
}

QMimeData *ReportTextEdit::createMimeDataFromSelection() const {
    // The standard formats stay in place, so other programs can paste the text without knowing of
    // owners.
    QMimeData *data = QPlainTextEdit::createMimeDataFromSelection();
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    const QTextCursor caret = textCursor();
    const std::vector<RawRun> runs = rawRuns(caret.selectionStart(), caret.selectionEnd());
    // The order is key, number of runs, then owner and text of each run. insertFromMimeData reads
    // the same order and the same integer widths, so the two must change together.
    out << clipboardKey_ << static_cast<qint32>(runs.size());
    for (const RawRun &run : runs)
        out << static_cast<qint32>(run.owner) << run.text;
    data->setData(OwnedTextMime, bytes);
    return data;
}

void ReportTextEdit::insertFromMimeData(const QMimeData *source) {
    QByteArray key;
    qint32 count = 0;
    // Without this window's format the bytes are empty, reading fails, and the status sends the
    // paste to the plain text branch.
    QDataStream in(source->data(OwnedTextMime));
    in >> key >> count;
    std::vector<RawRun> runs;
    if (in.status() == QDataStream::Ok && key == clipboardKey_) {
        // Reading stops at the first failure; the runs read so far are then thrown away and the
        // plain text is pasted instead of a part.
        for (qint32 k = 0; k < count && in.status() == QDataStream::Ok; ++k) {
            RawRun run{NoReportText, {}};
            qint32 owner = NoReportText;
            in >> owner >> run.text;
            run.owner = owner;
            runs.push_back(run);
        }
    }
    if (in.status() != QDataStream::Ok || key != clipboardKey_) {
        // From elsewhere, or from reports cleared since: as typed.
        runs = {{TypedOwner, source->text().replace(QStringLiteral("\r\n"), QStringLiteral("\n"))}};
    }
    insertRuns(runs);
}

void ReportTextEdit::insertRuns(const std::vector<RawRun> &runs) {
    QTextCursor caret = textCursor();
    caret.beginEditBlock();
    caret.removeSelectedText();
    // Found after the selection has gone and before anything is inserted, so the surrounding text
    // decides and pasted runs do not affect one another.
    const int typed = typedOwner(caret.position(), caret.position());
    for (const RawRun &run : runs)
        caret.insertText(run.text, ownedFormat({}, run.owner == TypedOwner ? typed : run.owner));
    caret.endEditBlock();
    // textCursor() gave a copy; the visible caret moves behind the pasted text only when the copy
    // is set back.
    setTextCursor(caret);
    ensureCursorVisible();
}

} // namespace zalk
