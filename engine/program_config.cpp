#include "program_config.h"

#include <string>

namespace zalk {

std::string_view Description() {
    static const std::string text = std::string("This program accompanies the paper by ") +
                                    std::string(PaperCitation) + " " + std::string(DescriptionBody);
    return text;
}

} // namespace zalk
