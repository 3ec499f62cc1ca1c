#include "error_handler.h"

#include "dialogs.h"

#include <exception>

namespace zalk {

bool RunCommand(const std::function<void()> &command) {
    try {
        command();
        return true;
    } catch (const std::exception &failure) {
        CurrentDialogs().error(failure.what());
    } catch (...) {
        CurrentDialogs().error("An unexpected error stopped the command.");
    }
    return false;
}

} // namespace zalk
