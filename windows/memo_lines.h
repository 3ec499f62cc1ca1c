#pragma once

#include <QStringList>

class QPlainTextEdit;

namespace zalk {

// The lines of a multi-line field as it shows them: a wrapped line counts as several, and an
// empty last line after a final line break is not counted. An empty field has none.
QStringList ShownLines(QPlainTextEdit *field);

} // namespace zalk
