#pragma once

namespace Tavrin::Core {

// What is drawn over what in the arena.
struct SortingOrder {
    static constexpr int Background = -10;
    static constexpr int Tile = 0;
    static constexpr int Splat = 5;
    static constexpr int Unit = 10;
    static constexpr int Glow = 15;
    static constexpr int Projectile = 20;
    static constexpr int HealthBarBack = 29;
    static constexpr int HealthBarFill = 30;
    static constexpr int Ghost = 50;
};

} // namespace Tavrin::Core
