#pragma once

#include <cstddef>

namespace Tavrin::Tests {

// How often this program has called `operator new`, to show that a warm frame asks for no memory. Each call is counted
// on its way to the allocator that the program would have used anyway (the sanitizers' in a sanitized build), so the
// sanitizers keep every check of what is allocated and freed.
class Allocations {
public:
    static std::size_t Count();
};

} // namespace Tavrin::Tests
