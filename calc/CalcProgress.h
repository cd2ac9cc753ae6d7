#pragma once

#include <atomic>
#include <functional>
#include <stdexcept>

// What a long calculation or sort shares with whoever watches it, possibly from another thread: how
// far it has got, and whether it should stop.
class TCalcProgress final {
public:
    TCalcProgress() = default;
    TCalcProgress(const TCalcProgress&) = delete;
    TCalcProgress& operator=(const TCalcProgress&) = delete;

    // Called on the working thread with each new fraction, from 0 to 1. Optional.
    std::function<void(double Fraction)> Listener;

    // Safe from any thread; the work notices it at its next report or check.
    void RequestStop() noexcept { FStop.store(true, std::memory_order_relaxed); }
    bool StopRequested() const noexcept { return FStop.load(std::memory_order_relaxed); }
    double Fraction() const noexcept { return FFraction.load(std::memory_order_relaxed); }

    // The working side: records the fraction and throws ECalcCancelled once a stop was asked for.
    void Report(double Fraction);
    void ThrowIfStopRequested() const;

private:
    std::atomic<bool> FStop{false};
    std::atomic<double> FFraction{0.0};
};

// A calculation or sort ended because its watcher asked it to stop. The work leaves what it was
// building exactly as it was before it started.
class ECalcCancelled final : public std::runtime_error {
public:
    ECalcCancelled();
};

// A part of a longer piece of work: maps its own fractions 0..1 into [From, To] of the whole. With no
// progress object every call does nothing.
class TProgressSpan final {
public:
    TProgressSpan(TCalcProgress* Progress, double From, double To)
        : FProgress(Progress), FFrom(From), FTo(To) {}

    void Report(double Fraction) const {
        if (FProgress != nullptr)
            FProgress->Report(FFrom + (FTo - FFrom) * Fraction);
    }
    void ThrowIfStopRequested() const {
        if (FProgress != nullptr)
            FProgress->ThrowIfStopRequested();
    }
    TProgressSpan Part(double From, double To) const {
        return {FProgress, FFrom + (FTo - FFrom) * From, FFrom + (FTo - FFrom) * To};
    }

private:
    TCalcProgress* FProgress;
    double FFrom;
    double FTo;
};
