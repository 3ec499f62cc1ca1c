#pragma once

#include "data_file.h"
#include "outcome.h"
#include "program_folder.h"

#include <QByteArray>

#include <optional>

namespace zalk {

// Where the worksheet keeps the entries of its last Compute so that the next start shows them:
// written whole, read at the start, deleted by Clear Data.
class DataFileStore {
  public:
    explicit DataFileStore(DataFileLocation location) : location_(std::move(location)) {}

    const QString &path() const { return location_.path; }
    Outcome save(const DataFileContent &content) const;
    // The text of the file the start reads (at most MaxDataFileBytes): nothing when there is
    // none, or why it cannot be read.
    Result<std::optional<QByteArray>> readText() const;
    Outcome clear() const;

  private:
    Outcome makeFolder() const;

    DataFileLocation location_;
};

} // namespace zalk
