// The worksheet's data file: the entries of the last Compute, kept beside the program.
#include "template_form.h"

#include "data_file.h"
#include "error_handler.h"
#include "number_format.h"
#include "platform_error.h"
#include "safe_file.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace zalk {

namespace {
// The whole number in a restored field; a field that does not hold one stops the load.
int wholeNumberIn(const QLineEdit *field) {
    bool ok = false;
    const int value = field->text().toInt(&ok);
    if (!ok)
        throw PlatformError("'" + field->text().toStdString() + "' is not a valid integer value");
    return value;
}
} // namespace

void TfrmTemplate::SaveCurrentData() {
    DataFileContent content;
    for (int k = 0; k < InputFieldCount; ++k)
        content.inputs[k] = inputFields_[k]->text().toStdString();
    content.withGrid = settings_.UseItemGrid;
    if (content.withGrid) {
        sizeGridCells();
        content.gridCells = gridDataCells();
    }
    content.withMatrix = settings_.UseMatrix;
    content.matrixOrder = matrixOrder_;
    content.matrix = matrixValues_;
    WriteFileSafely(dataFilePath_, QString::fromStdString(FormatDataFile(content)).toLocal8Bit());
}

void TfrmTemplate::LoadPreviousData() {
    // A file that cannot be read is reported; the rows in use are shown all the same.
    RunCommand([this] {
        // A folder of the data file's name is no data file: there is nothing to say about it.
        // A device or FIFO is never opened: it could block the start or never end.
        const QFileInfo file(dataFilePath_);
        if (file.exists() && !file.isDir() && !file.isFile())
            throw PlatformError("The data file " + dataFilePath_.toStdString() +
                                " is not a regular file, so it was not read.");
        if (file.isFile()) {
            readDataFile();
        } else {
            previousDataFound_ = false;
            if (settings_.UseItemGrid) {
                sizeGridCells();
                emptyGridDataCells();
                SizeGrid();
            }
        }
    });
    applyInputRowVisibility();
}

void TfrmTemplate::readDataFile() {
    DataFileReader reader(ReadFileStart(dataFilePath_, MaxDataFileBytes).toStdString());
    for (int k = 1; k <= InputFieldCount; ++k) {
        if (!IsInputRowVisible(k, settings_.RememberedInputCount))
            continue;
        inputFields_[k - 1]->setText(QString::fromStdString(FormatGeneral6(reader.readValue())));
    }
    update();
    if (settings_.UseItemGrid) {
        settings_.GridColumnCount = wholeNumberIn(inputFields_[0]);
        settings_.GridRowCount = wholeNumberIn(inputFields_[1]);
        sizeGridCells();
        for (int r = 0; r < settings_.GridRowCount; ++r)
            for (int c = 1; c <= settings_.GridColumnCount; ++c)
                grdData->setItem(r, c, new QTableWidgetItem(QString::fromStdString(FormatGeneral6(reader.readValue()))));
        SizeGrid();
    }
    if (settings_.UseMatrix) {
        const int order = wholeNumberIn(inputFields_[7]);
        for (int j = 1; j <= std::min(order, MaxMatrixOrder); ++j)
            for (int c = 1; c <= j; ++c) {
                const double value = reader.readValue();
                matrixValues_[c][j] = c == j ? 1.0 : value;
            }
        cmdCompute->setText(QStringLiteral("Continue"));
    }
    previousDataFound_ = true;
}

} // namespace zalk
