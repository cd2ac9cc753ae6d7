#pragma once

#include "platform/LargeBlocks.h"

#include <cstddef>
#include <vector>

// Room for Count more elements of a vector that is about to be filled whole, with the system told
// so before the first touch.
template <class T> void ReserveLarge(std::vector<T>& Vector, std::size_t Count) {
    const std::size_t Total = Vector.size() + Count;
    if (Total <= Vector.capacity())
        return;
    Vector.reserve(Total);
    AdviseLargeBlock(Vector.data(), Vector.capacity() * sizeof(T));
}

// A vector of Count value-initialised elements, allocated as ReserveLarge does.
template <class T> std::vector<T> MakeLargeVector(std::size_t Count) {
    std::vector<T> Vector;
    ReserveLarge(Vector, Count);
    Vector.resize(Count);
    return Vector;
}
