#pragma once

#include <string_view>

namespace Tavrin::Core {

// The physics layers.
struct Layers {
    static constexpr int Units = 1;
    static constexpr int Projectiles = 2;
    static constexpr int Walls = 3;
};

inline constexpr std::string_view WallTag = "Wall";

// Whether an object with this tag turns troops away and stops projectiles.
constexpr bool IsWallTag(std::string_view tag) {
    return tag == WallTag || tag == "Boundary";
}

} // namespace Tavrin::Core
