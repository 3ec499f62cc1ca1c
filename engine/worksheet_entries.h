#pragma once

#include "program_config.h"
#include "verdict.h"

#include <array>
#include <optional>
#include <string>

namespace zalk {

struct FieldEntry {
    std::string label;
    std::string text;
};
using FieldEntries = std::array<FieldEntry, InputFieldCount>;

using EntryValues = std::array<double, InputFieldCount>;

struct EntryCheck {
    EntryValues values{};               // values[k - 1] of field k, when accepted
    std::optional<Rejection> rejection; // the first rejected field's, with its number
    bool accepted() const { return !rejection.has_value(); }
};

// Reads the fields in use in order 1..8 as Compute does: conversion, then the field's range
// check (scale score for 1 and 2, sample size for 3 and 8). Stops at the first rejected
// field. A worksheet that does not use both scale fields is refused at once, naming the first
// one missing (that field is not shown).
EntryCheck CheckWorksheetEntries(const FieldEntries &fields, int inputCount);

// The worksheet's entries with this program's labels, rows 1 and 2 holding the two texts.
FieldEntries ProgramFieldEntries(const std::string &retrospective, const std::string &prospective);

} // namespace zalk
