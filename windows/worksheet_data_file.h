#pragma once

#include "data_file.h"
#include "data_file_store.h"
#include "outcome.h"
#include "worksheet_settings.h"

#include <array>

class QLineEdit;
class QPushButton;

namespace zalk {

class MatrixStep;
class WorksheetGrid;

// The worksheet's controls that its data file holds.
struct WorksheetParts {
    std::array<QLineEdit *, InputFieldCount> fields{};
    WorksheetGrid *grid = nullptr;
    MatrixStep *matrix = nullptr;
    QPushButton *compute = nullptr; // says "Continue" once a whole matrix was restored
};

// The worksheet's entries between runs: written at each Compute, shown again at the start,
// deleted by Clear Data (the file itself is DataFileStore's).
class WorksheetDataFile {
  public:
    WorksheetDataFile(DataFileLocation location, WorksheetParts parts);

    const QString &path() const { return store_.path(); }
    bool previousDataFound() const { return previousDataFound_; }

    // Writes the fields, and the grid's cells and the matrix where `settings` use them.
    Outcome save(const WorksheetSettings &settings);
    // Shows what the file holds as `settings` restore it; a restored grid size becomes the
    // settings' own. Where the file cannot be read, says why, with what was read shown.
    Outcome load(WorksheetSettings &settings);
    Outcome clear() const { return store_.clear(); }

  private:
    void showEmptyGrid(const WorksheetSettings &settings);
    void restore(const RestoredData &data, WorksheetSettings &settings);

    DataFileStore store_;
    WorksheetParts parts_;
    bool previousDataFound_ = false;
};

} // namespace zalk
