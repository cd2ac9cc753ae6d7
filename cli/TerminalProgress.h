#pragma once

#include "calc/CalcProgress.h"

#include <chrono>
#include <cstddef>
#include <string>

// A progress line on standard error for the calculator's long work, redrawn at most a few times a
// second, and only when a person watches it: standard error is a terminal. Erased at the end.
class TTerminalProgress final {
public:
    TTerminalProgress();
    ~TTerminalProgress();
    TTerminalProgress(const TTerminalProgress&) = delete;
    TTerminalProgress& operator=(const TTerminalProgress&) = delete;

    // What the line says the work is, before its percentage.
    void SetTitle(std::string Title) { FTitle = std::move(Title); }
    // What the work reports to: none when nobody watches.
    TCalcProgress* Sink() { return FWatched ? &FProgress : nullptr; }

private:
    TCalcProgress FProgress;
    bool FWatched = false;
    std::string FTitle;
    std::chrono::steady_clock::time_point FStarted = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point FLastShown;
    bool FShown = false;
    std::size_t FWidth = 0;

    void Show(double Fraction);
};
