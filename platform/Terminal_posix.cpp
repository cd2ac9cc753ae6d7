/*
 * Asks the system about the standard error descriptor.
 */
#include "platform/Terminal.h"

#include <unistd.h>

bool StandardErrorIsTerminal() {
    // A closed descriptor also gives 0, so false.
    return isatty(STDERR_FILENO) == 1;
}
