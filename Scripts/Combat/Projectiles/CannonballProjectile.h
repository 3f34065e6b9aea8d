#pragma once

#include "Scripts/Combat/Projectiles/BaseProjectile.h"

namespace Tavrin::Combat {

// Flies a fixed distance, or until it touches an enemy or a wall, then paints a disc and hurts the enemies in it.
class CannonballProjectile final : public BaseProjectile {
public:
    void Initialize(Engine::Vec2 fireDirection, Core::Team shooterTeam, Engine::SceneObject* source,
                    Core::GridManager* grid, Core::TerritorySystem* territory) override;
    void SetDamageMultiplier(float multiplier) override;

    float maxTravelDistance = 10.0f; // Tiles.
    float explosionRadius = 4.0f;    // Tiles.
    float explosionDamage = 50.0f;
    float baseExplosionDamage = 50.0f;
    float minDamageFraction = 0.3f;
    Engine::Handle<Engine::SceneObject> explosionEffectPrefab;

private:
    void OnMoved() override;
    void OnHit(const Engine::Collider& hit) override;

    void Explode(Engine::Vec2 position);
    void DamageInRadius(Engine::Vec2 center) const;

    float maxTravelWorld = 0.0f;
    float explosionRadiusWorld = 0.0f;
    bool hasExploded = false;
};

} // namespace Tavrin::Combat
