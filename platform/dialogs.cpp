/*
 * Puts a rejected entry or a failed Outcome to the user through Dialogs, and returns whether the
 * caller may go on.
 */
#include "dialogs.h"

namespace zalk {

bool ShowRejection(Dialogs &dialogs, const Rejection &rejection) {
    if (rejection.beep)
        dialogs.beep();
    switch (rejection.kind) {
    case MessageKind::Warning:
        dialogs.warning(rejection.text);
        return false;
    case MessageKind::Information:
        dialogs.information(rejection.text);
        return false;
    case MessageKind::Question:
        return dialogs.confirm(rejection.text);
    }
    // Only a kind outside the three cases gets here, and it does not proceed.
    return false;
}

bool Succeeded(Dialogs &dialogs, const Outcome &outcome) {
    if (!outcome.ok())
        dialogs.error(outcome.reason());
    return outcome.ok();
}

} // namespace zalk
