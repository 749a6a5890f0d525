#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Vtable index of a virtual member function (Itanium C++ ABI: the pointer
// holds one plus the byte offset into the vtable); -1 for a non-virtual one.
template <class C, class F>
std::ptrdiff_t VtableIndex(F C::*method) {
    struct Raw {
        std::uintptr_t Ptr;
        std::ptrdiff_t Adjust;
    };
    static_assert(sizeof(method) == sizeof(Raw));
    Raw raw{};
    std::memcpy(&raw, &method, sizeof(raw));
    if ((raw.Ptr & 1u) == 0)
        return -1;
    return static_cast<std::ptrdiff_t>((raw.Ptr - 1) / sizeof(void*));
}
