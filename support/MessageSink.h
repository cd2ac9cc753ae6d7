#pragma once

#include <functional>
#include <string>

// Where the core sends a text meant for the user. The desktop program shows it in a modal
// message box, the command-line tool prints it, tests collect it.
using TMessageSink = std::function<void(const std::string& Text)>;
