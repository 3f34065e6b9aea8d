#include "Tests/Engine/Allocations.h"

#include <atomic>
#include <cstdlib>
#include <dlfcn.h>
#include <new>

namespace {

// The graphics driver may allocate on threads of its own.
std::atomic<std::size_t> allocations{0};

using Allocator = void* (*)(std::size_t);

// The definition that this program's own stands in front of.
Allocator Next(const char* mangledName) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the loader hands out untyped addresses.
    const auto next = reinterpret_cast<Allocator>(dlsym(RTLD_NEXT, mangledName));
    if (!next)
        std::abort();
    return next;
}

} // namespace

void* operator new(std::size_t size) {
    static const Allocator next = Next("_Znwm");
    allocations.fetch_add(1, std::memory_order_relaxed);
    return next(size);
}

void* operator new[](std::size_t size) {
    static const Allocator next = Next("_Znam");
    allocations.fetch_add(1, std::memory_order_relaxed);
    return next(size);
}

namespace Tavrin::Tests {

std::size_t Allocations::Count() {
    return allocations.load(std::memory_order_relaxed);
}

} // namespace Tavrin::Tests
