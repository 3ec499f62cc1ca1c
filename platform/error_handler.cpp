/*
 * Runs a command inside a catch for every exception type, so that its failure becomes an error box
 * and false.
 */
#include "error_handler.h"

#include "dialogs.h"

#include <exception>

namespace zalk {

bool RunCommand(Dialogs &dialogs, const std::function<void()> &command) {
    try {
        command();
        return true;
    } catch (const std::exception &failure) {
        dialogs.error(failure.what());
    } catch (...) {
        dialogs.error("An unexpected error stopped the command.");
    }
    return false;
}

} // namespace zalk
