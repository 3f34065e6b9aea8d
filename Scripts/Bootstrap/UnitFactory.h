#pragma once

#include "Engine/Graphics/SpriteRenderer.h"
#include "Engine/Scene/SceneObject.h"
#include "Scripts/Combat/Projectiles/BaseProjectile.h"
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
    // Adds one kind of projectile to an object.
    using ProjectileAdder = Combat::BaseProjectile& (*)(Engine::SceneObject&);

    static constexpr int UnitSortingOrder = Core::SortingOrder::Unit;
    static constexpr int ProjectileSortingOrder = Core::SortingOrder::Projectile;
    static constexpr int UnitsLayer = Core::Layers::Units;
    static constexpr int ProjectilesLayer = Core::Layers::Projectiles;
    static constexpr int WallsLayer = Core::Layers::Walls;

    explicit UnitFactory(Engine::SceneObject& root);

    // `path` is below "Art/".
    static const Engine::Sprite* LoadArt(const std::string& path);

    static Combat::BaseProjectile& AddPellet(Engine::SceneObject& object);
    static Combat::BaseProjectile& AddBullet(Engine::SceneObject& object);
    static Combat::BaseProjectile& AddCannonball(Engine::SceneObject& object);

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
    static void SetTowerFeel(const Engine::SceneObject& tower, float kick, float duration, float flash,
                             Units::TowerShooter::IdleStyle idle, bool telegraph);

    Engine::SceneObject& CreateTemplate(std::string name) const;
    Engine::SceneObject& BuildTile() const;
    // `splits` gives a bullet the pellets that it bursts into.
    Engine::SceneObject& BuildProjectile(std::string name, const Engine::Sprite& sprite, float scale, float speed,
                                         ProjectileAdder addProjectile, float damage, bool splits) const;
    // With a shooter of class `Kind`.
    template <class Kind>
    Engine::SceneObject& BuildTower(std::string name, Engine::SceneObject* projectileTemplate,
                                    const std::string& artKey, float footprintScale) const;
    Engine::SceneObject& BuildTroop(std::string name, float scale, const std::string& artKey,
                                    Units::MotionStyle style) const;
    Engine::SceneObject& BuildUnit(std::string name, float scale, const std::string& artKey, float artScale,
                                   const Engine::Sprite& standIn) const;

    Prefab lightBoltPrefab, railBoltPrefab;
    Engine::Handle<Engine::SceneObject> templateRoot;
};

} // namespace Tavrin::Bootstrap
