#include "case_key.h"

#include <QString>

namespace zalk {

std::string ComposedText(const std::string &utf8) {
    return QString::fromStdString(utf8).normalized(QString::NormalizationForm_C).toStdString();
}

std::string CaseKey(const std::string &utf8) {
    // Folding can leave a sequence that composes further: composed again after.
    return QString::fromStdString(utf8)
        .normalized(QString::NormalizationForm_C)
        .toCaseFolded()
        .normalized(QString::NormalizationForm_C)
        .toStdString();
}

} // namespace zalk
