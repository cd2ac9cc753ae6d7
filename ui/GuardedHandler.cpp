#include "ui/GuardedHandler.h"

#include "ui/UserMessages.h"

#include <exception>

void RunGuarded(const std::function<void()>& Handler) {
    try {
        Handler();
    } catch (const std::exception& Error) {
        UserMessages::ShowErrorReport(Error.what());
    } catch (...) {
        UserMessages::ShowErrorReport("Unknown error in RunGuarded.");
    }
}
