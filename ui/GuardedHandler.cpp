/*
 * Drops the handler during background work, otherwise runs it and reports whatever it throws.
 */
#include "ui/GuardedHandler.h"

#include "ui/BackgroundWork.h"
#include "ui/UserMessages.h"

#include <exception>

void RunGuarded(const std::function<void()>& Handler) {
    if (BackgroundWorkRunning()) {
        return;
    }
    try {
        Handler();
    } catch (const std::exception& Error) {
        UserMessages::ShowErrorReport(Error.what());
    } catch (...) {
        // Not a std::exception, so there is no what() to show.
        UserMessages::ShowErrorReport("Unknown error in RunGuarded.");
    }
}
