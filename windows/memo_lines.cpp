#include "memo_lines.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

namespace zalk {

QStringList ShownLines(QPlainTextEdit *field) {
    QStringList lines;
    QTextDocument *document = field->document();
    const QTextBlock last = document->lastBlock();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        if (block == last && text.isEmpty())
            break;
        // Asking for the block's rectangle lays it out, also where it is scrolled out of view.
        document->documentLayout()->blockBoundingRect(block);
        const QTextLayout *layout = block.layout();
        if (!layout || layout->lineCount() <= 1) {
            lines << text;
            continue;
        }
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            lines << text.mid(line.textStart(), line.textLength());
        }
    }
    return lines;
}

} // namespace zalk
