#include "Engine/Foundation/Random.h"

#include <random>

namespace Tavrin::Engine {

struct Random::Generator : std::mt19937_64 {
    using std::mt19937_64::mersenne_twister_engine;
};

Random::Random(std::uint64_t seed) : generator(std::make_unique<Generator>(seed)) {}

Random::~Random() = default;

int Random::Range(int low, int high) {
    if (high <= low)
        return low;
    return static_cast<int>(std::int64_t{low} + Below(static_cast<std::uint32_t>(std::int64_t{high} - low)));
}

float Random::Range(float low, float high) {
    return low + (high - low) * Value();
}

float Random::Value() {
    // As many steps as a float holds exactly.
    constexpr std::uint32_t Steps = 1u << 24;
    return static_cast<float>(Below(Steps + 1)) / Steps;
}

std::size_t Random::Index(std::size_t count) {
    return count == 0 ? 0 : Below(static_cast<std::uint32_t>(count));
}

// With 64 bits drawn for a 32-bit bound, the remainder's bias is too small to observe.
std::uint32_t Random::Below(std::uint32_t bound) {
    return static_cast<std::uint32_t>((*Get().generator)() % bound);
}

} // namespace Tavrin::Engine
