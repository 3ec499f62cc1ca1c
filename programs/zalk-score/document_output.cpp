/*
 * Makes the whole PDF in memory, then takes it through open, write and commit on one output file.
 * Only a document that cannot be made or written makes the result false.
 */
#include "document_output.h"

#include "native_path.h"
#include "output_file.h"
#include "program_messages.h"
#include "report_document.h"

bool WriteDocument(const QString &path, const std::vector<zalk::ReportSection> &sections) {
    const zalk::Result<QByteArray> pdf = zalk::ReportDocumentPdfFor(path, sections);
    if (!pdf.ok()) {
        TellUser(QString::fromStdString(pdf.reason()));
        return false;
    }
    zalk::OutputFile file(path);
    // Holds the first failure: each later step runs only while this is ok, so a failed write is
    // not committed and its own reason is told.
    zalk::Outcome written = file.open();
    if (written.ok())
        written = file.write(std::string_view(pdf.value().constData(),
                                              static_cast<std::size_t>(pdf.value().size())));
    if (written.ok())
        written = file.commit();
    if (!written.ok()) {
        TellUser(CannotWrite(zalk::ShownPath(path), QString::fromStdString(written.reason())));
        return false;
    }
    if (const QString missing = zalk::CharactersWithoutGlyph(sections); !missing.isEmpty())
        TellUser(QStringLiteral("no font on this computer has these characters, so %1 "
                                "shows a box for each: %2")
                     .arg(zalk::ShownPath(path), missing));
    return true;
}
