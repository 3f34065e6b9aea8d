/*
 * Fills a table of 55 numbers from the seed, then makes each sample the difference of two entries
 * and writes it back over one of them. Later numbers thus depend on how many were drawn before.
 */
#include "Scripts/Data/SubtractiveGenerator.h"

#include "Engine/Foundation/Saturating.h"

#include <cstdlib>

namespace Tavrin::Data {
namespace {

constexpr std::int32_t Modulus = 2147483647;
constexpr std::int32_t GoldenRatioDigits = 161803398;
constexpr int WarmUpRounds = 4;
constexpr int WarmUpLag = 30;

// A seed above `GoldenRatioDigits` puts a negative number into the state, so a difference may wrap round.
std::int32_t Difference(std::int32_t a, std::int32_t b) {
    const auto difference = static_cast<std::int32_t>(std::int64_t{a} - b);
    return difference < 0 ? difference + Modulus : difference;
}

} // namespace

SubtractiveGenerator::SubtractiveGenerator(std::int32_t seed) {
    // Widened before `abs`, as the lowest 32-bit seed has no positive counterpart in 32 bits. A
    // seed and its negative give the same sequence.
    std::int32_t previous = GoldenRatioDigits - Engine::Saturate(std::abs(std::int64_t{seed}));
    std::int32_t next = 1;
    state[Size] = previous;
    for (int k = 1; k < Size; ++k) {
        // Visits slots 21, 42, 8, 29 and so on. As 21 and 55 share no factor, slots 1 to 54 are
        // filled once each.
        std::int32_t& entry = state[Lag * k % Size];
        entry = next;
        next = Difference(previous, next);
        previous = entry;
    }
    for (int round = 0; round < WarmUpRounds; ++round) {
        for (int k = 1; k <= Size; ++k)
            state[k] = Difference(state[k], state[1 + (k + WarmUpLag) % Size]);
    }
}

std::int32_t SubtractiveGenerator::Sample() {
    first = first % Size + 1;
    second = second % Size + 1;
    // The cap keeps out 2147483647, with which `Below` could reach its bound.
    state[first] = std::min(Difference(state[first], state[second]), Modulus - 1);
    return state[first];
}

int SubtractiveGenerator::Below(int bound) {
    return static_cast<int>(Sample() * (1.0 / Modulus) * bound);
}

} // namespace Tavrin::Data
