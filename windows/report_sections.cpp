#include "report_sections.h"

#include <QTextDocument>

namespace zalk {

namespace {
QTextCursor cursorAt(QTextDocument *document, int position, bool keepOnInsert) {
    QTextCursor cursor(document);
    cursor.setPosition(position);
    // Text typed at a report's first or last character belongs to that report.
    cursor.setKeepPositionOnInsert(keepOnInsert);
    return cursor;
}
} // namespace

ReportSections::ReportSections(QTextDocument *document) : document_(document) {}

void ReportSections::holdEnds() {
    for (Tracked &report : reports_)
        report.end.setKeepPositionOnInsert(true);
}

void ReportSections::add(int start, int end, ReportSection scored) {
    for (Tracked &report : reports_)
        report.end.setKeepPositionOnInsert(false);
    reports_.push_back(
        {cursorAt(document_, start, true), cursorAt(document_, end, false), std::move(scored)});
}

void ReportSections::clear() {
    reports_.clear();
}

std::vector<ReportSection> ReportSections::current() const {
    std::vector<ReportSection> sections;
    for (const Tracked &report : reports_) {
        if (report.end.position() <= report.start.position())
            continue;
        QTextCursor range(document_);
        range.setPosition(report.start.position());
        range.setPosition(report.end.position(), QTextCursor::KeepAnchor);
        ReportSection section = report.scored;
        section.lines.clear();
        for (const QString &line : range.selectedText().split(QChar::ParagraphSeparator))
            section.lines.push_back(line.toStdString());
        section.edited = section.lines != report.scored.lines;
        sections.push_back(std::move(section));
    }
    return sections;
}

} // namespace zalk
