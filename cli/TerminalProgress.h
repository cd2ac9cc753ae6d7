#pragma once

#include "calc/CalcProgress.h"

#include <chrono>
#include <cstddef>
#include <string>

class TCraftCalcEngine;

// A progress line on standard error for the engine's long work, redrawn at most a few times a
// second, and only when a person watches it: standard error is a terminal. Erased at the end.
class TTerminalProgress final {
public:
    explicit TTerminalProgress(TCraftCalcEngine& Engine);
    ~TTerminalProgress();
    TTerminalProgress(const TTerminalProgress&) = delete;
    TTerminalProgress& operator=(const TTerminalProgress&) = delete;

    // What the line says the work is, before its percentage.
    void SetTitle(std::string Title) { FTitle = std::move(Title); }

private:
    TCraftCalcEngine& FEngine;
    TCalcProgress FProgress;
    std::string FTitle;
    std::chrono::steady_clock::time_point FStarted = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point FLastShown;
    bool FShown = false;
    std::size_t FWidth = 0;

    void Show(double Fraction);
};
