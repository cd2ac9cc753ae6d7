/*
 * Publishes progress and turns a stop request into an exception.
 */
#include "calc/CalcProgress.h"

void TCalcProgress::Report(double Fraction) {
    FFraction.store(Fraction, std::memory_order_relaxed);
    if (Listener)
        Listener(Fraction);
    // Comes last, so a stop requested by Listener ends this very call.
    ThrowIfStopRequested();
}

void TCalcProgress::ThrowIfStopRequested() const {
    if (StopRequested())
        throw ECalcCancelled();
}

ECalcCancelled::ECalcCancelled() : std::runtime_error("Расчёт прерван.") {}
