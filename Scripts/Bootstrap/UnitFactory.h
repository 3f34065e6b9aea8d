#pragma once

#include "Engine/Graphics/SpriteRenderer.h"
#include "Engine/Scene/SceneObject.h"
#include "Scripts/Core/Board/Layers.h"
#include "Scripts/Core/Presentation/SortingOrder.h"
#include "Scripts/Units/MotionStyle.h"
#include "Scripts/Units/Towers/TowerShooter.h"

#include <string>

namespace Tavrin::Bootstrap {

// Builds every template that the battle clones, as inactive objects under one root: the tile, the projectiles, the
// towers and the troops. A plain square or disc stands in for any picture that is missing.
class UnitFactory {
public:
    using Prefab = Engine::Handle<Engine::SceneObject>;

    static constexpr int UnitSortingOrder = Core::SortingOrder::Unit;
    static constexpr int ProjectileSortingOrder = Core::SortingOrder::Projectile;
    static constexpr int UnitsLayer = Core::Layers::Units;
    static constexpr int ProjectilesLayer = Core::Layers::Projectiles;
    static constexpr int WallsLayer = Core::Layers::Walls;

    explicit UnitFactory(Engine::SceneObject& root);

    // `path` is below "Art/".
    static const Engine::Sprite* LoadArt(const std::string& path);

    // White, and one world unit wide.
    const Engine::Sprite& SquareSprite = CreateSquareSprite();
    const Engine::Sprite& CircleSprite = CreateCircleSprite();

    Prefab TilePrefab;
    Prefab PelletPrefab, BulletPrefab, SniperBulletPrefab, CannonballPrefab;
    Prefab CannonTowerPrefab, GunTowerPrefab, ShotgunTowerPrefab, SniperTowerPrefab, SentryTowerPrefab,
        WatchTowerPrefab, HornetTowerPrefab, FlakTowerPrefab, BurstTowerPrefab, RailgunTowerPrefab, BastionTowerPrefab,
        VolleyTowerPrefab, MortarTowerPrefab;
    Prefab ScoutPrefab, WarriorPrefab, TankPrefab, RaiderPrefab, InterceptorPrefab, SwarmlingPrefab, JuggernautPrefab,
        WispPrefab, SprinterPrefab, BerserkerPrefab, BulwarkPrefab, PhantomPrefab, AssassinPrefab, GuardianPrefab,
        ColossusPrefab;

private:
    // The rows of the tables in the source file.
    struct ProjectileRow;
    struct TowerFeel;
    struct TowerRow;
    struct TroopRow;
    static const ProjectileRow Projectiles[];
    static const TowerRow Towers[];
    static const TroopRow Troops[];

    static const Engine::Sprite& CreateSquareSprite();
    static const Engine::Sprite& CreateCircleSprite();
    static Engine::SpriteRenderer& AddVisual(Engine::SceneObject& object, const Engine::Sprite& sprite,
                                             float visualScale);
    static void SetTowerFeel(const Engine::SceneObject& tower, const TowerFeel& feel);

    Engine::SceneObject& CreateTemplate(std::string name) const;
    Engine::SceneObject& BuildTile() const;
    Engine::SceneObject& BuildProjectile(const ProjectileRow& row) const;
    Engine::SceneObject& BuildUnit(std::string name, float scale, const std::string& artKey, float artScale,
                                   const Engine::Sprite& standIn) const;
    Engine::SceneObject& BuildTower(const TowerRow& row) const;
    Engine::SceneObject& BuildTroop(const TroopRow& row) const;

    Prefab lightBoltPrefab, railBoltPrefab;
    Engine::Handle<Engine::SceneObject> templateRoot;
};

} // namespace Tavrin::Bootstrap
