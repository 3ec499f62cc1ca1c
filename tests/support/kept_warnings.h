#pragma once

#include "verdict.h"

#include <string>
#include <vector>

// Keeps the warnings a computation hands to its caller.
struct KeptWarnings {
    KeptWarnings() = default;
    KeptWarnings(const KeptWarnings &) = delete;
    KeptWarnings &operator=(const KeptWarnings &) = delete;
    std::vector<std::string> texts;
    zalk::WarningHandler handler = [this](const std::string &text) { texts.push_back(text); };
};
