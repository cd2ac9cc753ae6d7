/*
 * Draws a percentage on one line of standard error while a calculation runs, and wipes it at the
 * end.
 */
#include "cli/TerminalProgress.h"

#include "cli/Output.h"
#include "platform/AsciiText.h"
#include "platform/Terminal.h"

#include <algorithm>
#include <iostream>

TTerminalProgress::TTerminalProgress() : FWatched(StandardErrorIsTerminal()) {
    // Without a terminal no listener is set, so nothing is drawn.
    if (FWatched)
        FProgress.Listener = [this](double Fraction) { Show(Fraction); };
}

TTerminalProgress::~TTerminalProgress() {
    if (FShown)
        std::cerr << '\r' << std::string(FWidth, ' ') << '\r' << std::flush;
}

void TTerminalProgress::Show(double Fraction) {
    const auto Now = std::chrono::steady_clock::now();
    // Quick work finishes before anything is drawn; after that a few redraws a second suffice.
    if (Now - FStarted < std::chrono::milliseconds(300) ||
        (FShown && Now - FLastShown < std::chrono::milliseconds(200)))
        return;
    FLastShown = Now;
    FShown = true;
    const std::string Line = FTitle + ": " + std::to_string(static_cast<int>(Fraction * 100)) + "%";
    // Keeps the widest line drawn so far, since the destructor has to cover all of it with spaces.
    FWidth = std::max(FWidth, DisplayWidth(Line));
    std::cerr << '\r' << Line << std::flush;
}
