#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Tavrin::Engine {

// Arithmetic for stored and received integers: a result that does not fit stops at the limit instead of wrapping round.

constexpr int Saturate(std::int64_t value) {
    using Limits = std::numeric_limits<int>;
    return static_cast<int>(std::clamp<std::int64_t>(value, Limits::min(), Limits::max()));
}

constexpr int SaturatingAdd(int a, int b) {
    return Saturate(std::int64_t{a} + b);
}
constexpr int SaturatingSubtract(int a, int b) {
    return Saturate(std::int64_t{a} - b);
}
constexpr int SaturatingMultiply(int a, int b) {
    return Saturate(std::int64_t{a} * b);
}

} // namespace Tavrin::Engine
