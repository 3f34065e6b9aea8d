#pragma once

#include "Engine/Foundation/Service.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Tavrin::Engine {

// The one random source. It maps numbers to ranges itself, because the standard distributions differ between
// libraries and the same seed has to replay the same run everywhere.
class Random : public Service<Random> {
public:
    explicit Random(std::uint64_t seed);
    ~Random();

    // From `low` up to, but not including, `high`; `low` when there is nothing between them.
    static int Range(int low, int high);
    // From `low` to `high`, both included.
    static float Range(float low, float high);
    // From 0 to 1, both included.
    static float Value();
    // An index into a list of `count` items.
    static std::size_t Index(std::size_t count);

private:
    struct Generator;

    static std::uint32_t Below(std::uint32_t bound);

    std::unique_ptr<Generator> generator;
};

} // namespace Tavrin::Engine
