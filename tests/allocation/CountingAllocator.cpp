// SPDX-License-Identifier: MIT
#include "allocation/CountingAllocator.hpp"

#include <cstdlib>
#include <new>

namespace {

// Replaces the global new and delete operators: the new forms here go through Allocate, which
// counts while the thread's flag is set, and the delete forms call free. Flag and count are
// thread-local, so Start and Stop must run on the thread being measured.
thread_local bool counting = false;
thread_local long allocations = 0;

void* Allocate(std::size_t size) {
    if (counting) {
        ++allocations;
    }
    // malloc may return null for zero bytes, which would look like a failure here, so one byte is
    // requested.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

}  // namespace

namespace TestSupport::Allocations {

void Start() {
    // A second Start drops the count so far.
    allocations = 0;
    counting = true;
}

long Stop() {
    counting = false;
    return allocations;
}

}  // namespace TestSupport::Allocations

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        // An exception leaving a noexcept function would end the program, so failure becomes null.
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
