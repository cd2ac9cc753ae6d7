#pragma once

#include <cstdio>
#include <cstdlib>

// A property that does not hold is a finding like a crash: libFuzzer keeps the input that broke it.
inline void FuzzCheck(bool Holds, const char* What) {
    if (!Holds) {
        std::fprintf(stderr, "Property broken: %s\n", What);
        std::abort();
    }
}
