#pragma once

#include <array>
#include <cstdint>

namespace Tavrin::Data {

// Knuth's subtractive random number generator, modulo 2^31 - 1. Stored quest progress means the same quests on every
// device only because this gives the same numbers everywhere, so its sequence must never change.
class SubtractiveGenerator {
public:
    explicit SubtractiveGenerator(std::int32_t seed);

    // From 0 to 2^31 - 2.
    std::int32_t Sample();
    // From 0 to `bound` - 1.
    int Below(int bound);

private:
    static constexpr int Size = 55;
    static constexpr int Lag = 21;

    std::array<std::int32_t, Size + 1> state{}; // Counted from 1.
    int first = 0;
    int second = Lag;
};

} // namespace Tavrin::Data
