#include "notes_field.h"

#include "memo_lines.h"
#include "program_config.h"

#include <QPlainTextEdit>
#include <QRegion>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace zalk {

namespace {
constexpr int ShortHeight = 25;
constexpr int TallHeight = 70;
} // namespace

NotesField::NotesField(QPlainTextEdit *memo, std::vector<QWidget *> overlapped)
    : QObject(memo), memo_(memo), overlapped_(std::move(overlapped)) {
    connect(memo_->document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { insertEnd_ = position + added; });
    connect(memo_, &QPlainTextEdit::textChanged, this, &NotesField::limitLength);
}

void NotesField::entered() {
    if (ShownLines(memo_).size() > 1)
        resize(TallHeight);
}

void NotesField::left() {
    resize(ShortHeight);
}

void NotesField::keyReleased(int key) {
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter || ShownLines(memo_).size() > 1)
        resize(TallHeight);
}

void NotesField::resize(int height) {
    memo_->resize(memo_->width(), height);
    QWidget *window = memo_->window();
    const QPoint memoAt = memo_->mapTo(window, QPoint(0, 0));
    QRegion shown(memo_->rect());
    for (QWidget *control : overlapped_)
        if (control->isVisibleTo(window))
            shown -= QRect(control->mapTo(window, QPoint(0, 0)) - memoAt, control->size());
    if (shown == QRegion(memo_->rect()))
        memo_->clearMask();
    else
        memo_->setMask(shown);
}

void NotesField::limitLength() {
    const QString text = memo_->toPlainText();
    // Characters, not UTF-16 units: an emoji counts once and is never cut in half.
    int excess = static_cast<int>(text.toUcs4().size()) - NotesMaxLength;
    if (excess <= 0)
        return;
    const int insertedEnd = std::min(insertEnd_, static_cast<int>(text.size()));
    int cutStart = insertedEnd;
    for (; excess > 0 && cutStart > 0; --excess)
        cutStart -= cutStart >= 2 && text[cutStart - 1].isLowSurrogate() &&
                            text[cutStart - 2].isHighSurrogate()
                        ? 2
                        : 1;
    QTextCursor cursor(memo_->document());
    cursor.setPosition(cutStart);
    cursor.setPosition(insertedEnd, QTextCursor::KeepAnchor);
    {
        const QSignalBlocker blocker(memo_);
        cursor.removeSelectedText();
    }
    cursor.setPosition(cutStart);
    memo_->setTextCursor(cursor);
}

} // namespace zalk
