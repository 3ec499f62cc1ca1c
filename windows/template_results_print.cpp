// Printing the results: the report text (all or the selected part) at once on the default
// printer, and the clinical document as a PDF, in a preview or through the print dialog.
#include "template_results.h"

#include "case_details_dialog.h"
#include "dialogs.h"
#include "export_path.h"
#include "file_dialogs.h"
#include "native_path.h"
#include "printer_text_device.h"
#include "qt_text.h"
#include "report_document.h"
#include "report_printing.h"
#include "report_text_edit.h"
#include "window_file_write.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <algorithm>

namespace zalk {

namespace {
constexpr int PrintPointSize = 8;

// The device's line ends: CR ends a piece of text, LF starts the next line.
QString withDeviceLineEnds(QString text) {
    // Both Unicode separators become LF first, so that the single replacement of LF below gives
    // them a CR as well. In the other order they would reach the device as bare LFs.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // The last line is ended too: "a\nb" goes out as "a\r\nb\r\n", and an empty text as one line
    // end.
    return text + QStringLiteral("\r\n");
}
} // namespace

void TfrmTemplateResults::mnuPrintClick() {
    printText(ToQString(SavedReportText(sections_->current())));
}

void TfrmTemplateResults::mnuPrintSelectionClick() {
    // The cursor only answers whether anything is selected. The text to print comes from the
    // sections, in the same form as when all of it is printed.
    const QTextCursor cursor = memoResults->textCursor();
    if (!cursor.hasSelection()) {
        dialogs_.warning("You have not selected any text.");
        return;
    }
    printText(ToQString(SavedReportText(sections_->selected())));
}

// Last step of both text commands. The font is a copy of the results field's, so the smaller size
// and the other hinting never reach the screen.
void TfrmTemplateResults::printText(const QString &text) {
    QFont font = memoResults->font();
    font.setPointSize(PrintPointSize);
    // The screen's hinting is tuned to screen pixels; paper keeps the font's own widths.
    font.setHintingPreference(QFont::PreferDefaultHinting);
    showOutcome(devices_.textPrinter.print(withDeviceLineEnds(text), font));
}

// Hands out the current sections, warning when there are none. Callers only have to return on an
// empty list; the user has been told by then.
std::vector<ReportSection> TfrmTemplateResults::documentSections() {
    std::vector<ReportSection> sections = sections_->current();
    if (sections.empty())
        dialogs_.warning("There are no results to put in a document.");
    return sections;
}

// Only informs: it returns nothing and stops nothing. The export calls it once the file is
// written, printDocument before it prints or previews.
void TfrmTemplateResults::warnOfCharactersWithoutGlyph(const std::vector<ReportSection> &sections) {
    const QString missing = CharactersWithoutGlyph(sections);
    if (!missing.isEmpty())
        dialogs_.warning(QStringLiteral("No font on this computer has these characters, so the "
                                        "document shows a box for each: %1")
                             .arg(missing)
                             .toStdString());
}

// True means go on. With no case or a single one there is nothing to ask; from two on the user
// decides, and No is the default answer.
bool TfrmTemplateResults::confirmMixedCases(const std::vector<ReportSection> &sections) {
    const std::vector<std::string> cases = CasesOf(sections);
    if (cases.size() < 2)
        return true;
    // The separator is added only once something is listed, so the cases "A" and "B" read "A, B"
    // with no comma in front.
    std::string listed;
    for (const std::string &name : cases)
        listed += (listed.empty() ? "" : ", ") + name;
    return dialogs_.confirm("This document holds reports of different cases (" + listed +
                                "), each page headed with its own.\rMake the document anyway?",
                            Dialogs::Default::No);
}

void TfrmTemplateResults::mnuExportPdfClick() {
    const std::vector<ReportSection> sections = documentSections();
    if (sections.empty() || !confirmMixedCases(sections))
        return;
    // The first export proposes results.pdf, later ones the path last chosen.
    const QString proposed = lastPdfPath_.isEmpty() ? QStringLiteral("results.pdf") : lastPdfPath_;
    const QString path =
        AskExportPath(this, devices_.saveDialog, dialogs_, proposed, QStringLiteral("pdf"));
    if (path.isEmpty())
        return;
    // Remembered before the document is made, so after a failed export the next attempt still
    // proposes the same place.
    lastPdfPath_ = path;
    // The whole PDF is made in memory first. If that fails, the command ends before anything is
    // written to the chosen path.
    const Result<QByteArray> pdf = ReportDocumentPdfFor(path, sections);
    if (!Succeeded(dialogs_, pdf.outcome()))
        return;
    const Outcome written = WriteFileKeepingWindowsAlive(path, pdf.value());
    // Both arms have to be a Result<QString>: the message to show, or the failed outcome in its
    // place.
    showOutcome(written.ok()
                    ? Result<QString>(QStringLiteral("Exported to %1").arg(ShownPath(path)))
                    : Result<QString>(written));
    if (written.ok())
        warnOfCharactersWithoutGlyph(sections);
}

void TfrmTemplateResults::mnuPrintPreviewClick() {
    printDocument([this](const std::vector<ReportSection> &sections) {
        return PreviewReportDocument(this, dialogs_, sections);
    });
}

void TfrmTemplateResults::mnuPrintDocumentClick() {
    printDocument([this](const std::vector<ReportSection> &sections) {
        return PrintReportDocument(this, dialogs_, sections);
    });
}

// Common course of preview and print: get the sections, confirm mixed cases, warn of missing
// characters, then run `print` and show its outcome. The two commands differ only in the function
// they pass, which is not called when there are no sections or the user declines.
void TfrmTemplateResults::printDocument(
    const std::function<Result<QString>(const std::vector<ReportSection> &)> &print) {
    const std::vector<ReportSection> sections = documentSections();
    if (sections.empty() || !confirmMixedCases(sections))
        return;
    warnOfCharactersWithoutGlyph(sections);
    showOutcome(print(sections));
}

std::vector<ReportSection> TfrmTemplateResults::standingReports() const {
    // Each report once, with its first section's text.
    std::vector<ReportSection> standing;
    // Sections with a negative report number belong to no computed report and are left out.
    // Sections of the reports 2, -1, 0, 2 leave one each of 2 and 0, which the sort below turns
    // into 0, 2.
    for (const ReportSection &section : sections_->current())
        if (section.report >= 0 &&
            std::none_of(standing.begin(), standing.end(),
                         [&](const ReportSection &s) { return s.report == section.report; }))
            standing.push_back(section);
    // In the order they were computed, as they are numbered, wherever their text now stands.
    std::sort(standing.begin(), standing.end(),
              [](const ReportSection &a, const ReportSection &b) { return a.report < b.report; });
    return standing;
}

void TfrmTemplateResults::mnuCaseDetailsClick() {
    // The dialog starts from the details meant for the next reports. Unless it is accepted,
    // neither the reports nor nextDetails_ change.
    CaseDetailsDialog dialog(standingReports(), nextDetails_, dialogs_, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The details are set before keepReport runs, because that passes the computed report on to
    // the register and should pass it with its new details.
    for (const std::size_t report : dialog.chosenReports()) {
        sections_->setDetails(report, dialog.details());
        keepReport(report);
    }
    if (dialog.forNextReports())
        nextDetails_ = dialog.details();
}

} // namespace zalk
