#pragma once

#include "Engine/Physics/Collider.h"
#include "Scripts/Core/Board/TerritorySystem.h"

namespace Tavrin::Combat {

// The base of the towers' shots, which fly straight and are the only things that paint the board. They are pooled:
// `Initialize` begins a flight and `DestroyProjectile` ends it, and the settings stay between flights.
class BaseProjectile : public Engine::Component {
public:
    virtual void Initialize(Engine::Vec2 fireDirection, Core::Team shooterTeam, Engine::SceneObject* source,
                            Core::GridManager* grid, Core::TerritorySystem* territory);

    void SetSpeed(float value) { speed = value; }
    void SetDamage(float value) { damage = baseDamage = value; }
    virtual void SetDamageMultiplier(float multiplier) { damage = std::max(0.0f, multiplier) * baseDamage; }

protected:
    Engine::Vec2 Position() const { return Owner().transform.position; }
    float DistanceFlown() const { return glm::distance(startPosition, Position()); }
    float TileSize() const { return gridManager ? gridManager->TileSize() : 1.0f; }

    // The shares catch up at the next periodic recount.
    void PaintTileAtPosition(Engine::Vec2 worldPos) const;
    // Recounts at once.
    void PaintTilesInRadius(Engine::Vec2 center, float radiusInTiles) const;
    // Only enemies are hurt.
    void DamageUnit(const Engine::SceneObject& target) const { DamageUnit(target, damage); }
    void DamageUnit(const Engine::SceneObject& target, float amount) const;
    // Hurts an enemy, paints the tile under the shot and ends the flight.
    void Strike(const Engine::SceneObject& enemy);
    void DestroyProjectile();

    bool IsEnemy(const Engine::SceneObject& object) const;
    // The tower that fired is never friendly to its own shot, which starts inside it.
    bool IsFriendly(const Engine::SceneObject& object) const;
    static bool IsWall(const Engine::Collider& collider);

    float speed = 10.0f;
    float damage = 10.0f;
    float baseDamage = 10.0f;
    Core::Team team = Core::Team::Neutral;
    Engine::Handle<Core::GridManager> gridManager;
    Engine::Handle<Core::TerritorySystem> territorySystem;
    Engine::Vec2 direction{0, 0};
    Engine::Handle<Engine::SceneObject> shooter;
    Engine::Vec2 startPosition{0, 0};
    bool isInitialized = false;

private:
    void OnWake() final;
    void OnFrame(float dt) final;

    // After each frame's move.
    virtual void OnMoved() = 0;
    // Touching anything but another projectile.
    virtual void OnHit(const Engine::Collider& hit) = 0;

    void HandleTriggerEnter(const Engine::Collider& other);
};

} // namespace Tavrin::Combat
