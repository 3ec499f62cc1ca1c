#include "program_config.h"

#include <string>

namespace zalk {

std::string_view Description() {
    static const std::string text = std::string(NormsStatement) + " " + std::string(DescriptionBody);
    return text;
}

} // namespace zalk
