#pragma once

#include "platform/LargeBlocks.h"

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

// An allocator of large blocks (AllocateLargeBlock) whose vectors grow without writing their new
// elements where the type allows it: a column of millions that is about to be filled, place by place
// and in any order, is then written once instead of zeroed first. Every element must be written before
// it is read.
template <class T> struct TUninitialisedAllocator : std::allocator<T> {
    template <class U> struct rebind { using other = TUninitialisedAllocator<U>; };
    TUninitialisedAllocator() = default;
    template <class U> TUninitialisedAllocator(const TUninitialisedAllocator<U>&) noexcept {}

    T* allocate(std::size_t Count) {
        if (Count > std::allocator_traits<std::allocator<T>>::max_size(*this))
            throw std::bad_array_new_length();
        return static_cast<T*>(AllocateLargeBlock(Count * sizeof(T)));
    }
    void deallocate(T* Data, std::size_t Count) noexcept { FreeLargeBlock(Data, Count * sizeof(T)); }

    template <class U> void construct(U* Place) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(Place)) U;
    }
    template <class U, class... TArgs> void construct(U* Place, TArgs&&... Args) {
        std::construct_at(Place, std::forward<TArgs>(Args)...);
    }
};

// A large column whose elements are written before they are read.
template <class T> using ALargeColumn = std::vector<T, TUninitialisedAllocator<T>>;

// Room for Count more elements of a vector that is about to be filled whole, with the system told
// so before the first touch.
template <class T, class TAllocator>
void ReserveLarge(std::vector<T, TAllocator>& Vector, std::size_t Count) {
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

// A column of Count elements, allocated as ReserveLarge does, that are still to be written.
template <class T> ALargeColumn<T> MakeLargeColumn(std::size_t Count) {
    ALargeColumn<T> Column;
    ReserveLarge(Column, Count);
    Column.resize(Count);
    return Column;
}
