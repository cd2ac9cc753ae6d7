#pragma once

// Whether standard error goes to a terminal a person watches (not to a file or a pipe), so that a
// progress line there helps rather than litters a log.
bool StandardErrorIsTerminal();
