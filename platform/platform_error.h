#pragma once

#include <stdexcept>
#include <string>

namespace zalk {

// A file or printer failure, carrying the message the user is shown.
class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace zalk
