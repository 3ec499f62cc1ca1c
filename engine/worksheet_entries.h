#pragma once

#include "program_config.h"

#include <array>
#include <string>

namespace zalk {

struct FieldEntry {
    std::string label;
    std::string text;
};
using FieldEntries = std::array<FieldEntry, InputFieldCount>;

struct EntryCheck {
    int failedField = 0;                  // 1..8, or 0 when every field in use was accepted
    std::array<double, InputFieldCount> values{}; // values[k - 1] of field k, when accepted
    bool accepted() const { return failedField == 0; }
};

// Reads the fields in use in order 1..8 as Compute does: conversion, then the field's range
// check (scale score for 1 and 2, sample size for 3 and 8). Stops at the first rejected
// field, whose check has already told the user. A worksheet that does not use both scale
// fields is refused at once, naming the first one missing (that field is not shown).
EntryCheck CheckWorksheetEntries(const FieldEntries &fields, int inputCount);

} // namespace zalk
