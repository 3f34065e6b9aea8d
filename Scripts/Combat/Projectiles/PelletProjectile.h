#pragma once

#include "Scripts/Combat/Projectiles/BaseProjectile.h"

#include <optional>

namespace Tavrin::Combat {

// Crosses its own side's ground and paints one tile: the first foreign one that it enters, or the one under an enemy
// that it hits.
class PelletProjectile final : public BaseProjectile {
public:
    void Initialize(Engine::Vec2 fireDirection, Core::Team shooterTeam, Engine::SceneObject* source,
                    Core::GridManager* grid, Core::TerritorySystem* territory) override;

    float maxDistance = 50.0f;

private:
    void OnMoved() override;
    void OnHit(const Engine::Collider& hit) override;

    void CheckTileBelow();

    std::optional<Core::Cell> lastGridPos;
};

} // namespace Tavrin::Combat
