/*
 * Builds the inactive template objects for the tile, projectiles, towers and troops, and keeps
 * each in a member of the factory. Three tables describe them, and the constructor walks the
 * tables in order of dependence: projectiles first, then the towers that fire them, then the
 * troops. BuildUnit makes the part that towers and troops have in common, and BuildTower and
 * BuildTroop add what sets them apart. A picture that can't be loaded is replaced by a plain
 * square or disc, so a template can be built without its art.
 */
#include "Scripts/Bootstrap/UnitFactory.h"

#include "Engine/Graphics/Resources.h"
#include "Engine/Scene/Scene.h"
#include "Scripts/Combat/Projectiles/BulletProjectile.h"
#include "Scripts/Combat/Projectiles/CannonballProjectile.h"
#include "Scripts/Combat/Projectiles/PelletProjectile.h"
#include "Scripts/Units/Towers/CannonTowerShooter.h"
#include "Scripts/Units/Towers/GunTowerShooter.h"
#include "Scripts/Units/Towers/ShotgunTowerShooter.h"
#include "Scripts/Units/Towers/SniperTowerShooter.h"
#include "Scripts/Units/Troops/TroopMovement.h"
#include "Scripts/Units/UnitPresentation.h"

namespace Tavrin::Bootstrap {

using namespace Combat;
using namespace Engine;
using namespace Units;

namespace {

constexpr float TileScale = 0.95f;
// A picture is shown this much larger than the body that it stands for.
constexpr float TowerArtScale = 1.6f;
// Multiplies with the unit's own scale: a Scout of 0.7 is drawn at 0.7 * 2.6 = 1.82, while its
// body stays at 0.7.
constexpr float TroopArtScale = 2.6f;

using Slot = UnitFactory::Prefab UnitFactory::*;

// Picks the projectile's sprite only; BuildProjectile gives either outline a circular collider.
enum class Outline { Square, Disc };

} // namespace

// One projectile template. The slot is a pointer to the factory member that receives it, so a new
// kind needs both a member and a row.
struct UnitFactory::ProjectileRow {
    Slot slot;
    const char* name;
    ProjectileAdder addProjectile;
    Outline outline;
    float scale;
    float speed;
    float damage;
    // Takes effect only on a BulletProjectile; on the other kinds the flag is ignored.
    bool splits;
};

// The values that SetTowerFeel passes on to the shooter, in the same order as its parameters.
struct UnitFactory::TowerFeel {
    float kick;
    float duration;
    float flash;
    TowerShooter::IdleStyle idle;
    bool telegraph;
};

// One tower template. Rows may share a shooter class and a projectile, as the Gun and Burst towers
// do, and then differ in their art and feel.
struct UnitFactory::TowerRow {
    using Builder = SceneObject& (UnitFactory::*)(std::string, SceneObject*, const std::string&, float) const;

    // Taking these addresses also instantiates BuildTower for the four shooter classes. Its body
    // is in this source file, so another class needs an entry here.
    static constexpr Builder Cannon = &UnitFactory::BuildTower<CannonTowerShooter>;
    static constexpr Builder Gun = &UnitFactory::BuildTower<GunTowerShooter>;
    static constexpr Builder Shotgun = &UnitFactory::BuildTower<ShotgunTowerShooter>;
    static constexpr Builder Sniper = &UnitFactory::BuildTower<SniperTowerShooter>;

    // Of a fan of pellets; none for the other kinds.
    struct Spread {
        // Zero means that the constructor leaves the shooter's own spread alone, as for the
        // Shotgun Tower itself.
        int pellets = 0;
        float degrees = 0.0f;
    };

    Slot slot;
    const char* name;
    // The file name under Art/units, so "tower_cannon" is loaded from "Art/units/tower_cannon".
    const char* artKey;
    float footprintScale;
    Builder build;
    // Names a member and not an object, because the projectile doesn't exist until the constructor
    // has run through the projectile table.
    Slot projectile;
    Spread spread;
    TowerFeel feel;
};

// One troop template. Troops have no shooter or projectile here; apart from art and size, the rows
// differ in the style of their walk.
struct UnitFactory::TroopRow {
    Slot slot;
    const char* name;
    const char* artKey;
    float scale;
    MotionStyle style;
};

using enum Outline;
using enum MotionStyle;
using enum TowerShooter::IdleStyle;
using F = UnitFactory;

// clang-format off
const F::ProjectileRow F::Projectiles[] = {
    // kept in               name            kind           outline scale  speed damage splits
    {&F::PelletPrefab,       "Pellet",       AddPellet,     Disc,   0.35f, 8,    10,    false},
    {&F::BulletPrefab,       "Bullet",       AddBullet,     Square, 0.3f,  10,   10,    true},
    {&F::SniperBulletPrefab, "SniperBullet", AddBullet,     Square, 0.4f,  16,   60,    false},
    {&F::CannonballPrefab,   "Cannonball",   AddCannonball, Disc,   0.6f,  8,    10,    false},
    {&F::lightBoltPrefab,    "LightBolt",    AddBullet,     Square, 0.25f, 12,   12,    false},
    {&F::railBoltPrefab,     "RailBolt",     AddBullet,     Square, 0.35f, 20,   35,    false},
};

// A row with a fan must use the Shotgun shooter, since the constructor fetches that class to
// configure it and doesn't check the result.
const F::TowerRow F::Towers[] = {
    // kept in               name            art key          scale shooter           projectile              fan
    //   kick   seconds flash idle   telegraph
    {&F::CannonTowerPrefab,  "CannonTower",  "tower_cannon",  1.8f, TowerRow::Cannon,  &F::CannonballPrefab,   {},
        {0.3f,  0.35f,  1.6f, None,  true}},
    {&F::GunTowerPrefab,     "GunTower",     "tower_gun",     1.8f, TowerRow::Gun,     &F::BulletPrefab,       {},
        {0.18f, 0.22f,  1.1f, Scan,  false}},
    {&F::ShotgunTowerPrefab, "ShotgunTower", "tower_shotgun", 1.8f, TowerRow::Shotgun, &F::PelletPrefab,       {},
        {0.22f, 0.25f,  1.3f, None,  false}},
    {&F::SniperTowerPrefab,  "SniperTower",  "tower_sniper",  1.8f, TowerRow::Sniper,  &F::SniperBulletPrefab, {},
        {0.26f, 0.3f,   1.2f, Scan,  true}},
    {&F::SentryTowerPrefab,  "SentryTower",  "tower_sentry",  0.9f, TowerRow::Shotgun, &F::PelletPrefab,       {3, 18},
        {0.12f, 0.15f,  0.8f, Scan,  false}},
    {&F::WatchTowerPrefab,   "WatchTower",   "tower_watch",   0.9f, TowerRow::Sniper,  &F::lightBoltPrefab,    {},
        {0.1f,  0.15f,  0.7f, Scan,  false}},
    {&F::HornetTowerPrefab,  "HornetTower",  "tower_hornet",  1.8f, TowerRow::Shotgun, &F::PelletPrefab,       {2, 6},
        {0.08f, 0.12f,  0.8f, Pulse, false}},
    {&F::FlakTowerPrefab,    "FlakTower",    "tower_flak",    1.8f, TowerRow::Shotgun, &F::PelletPrefab,       {8, 70},
        {0.24f, 0.25f,  1.4f, None,  false}},
    {&F::BurstTowerPrefab,   "BurstTower",   "tower_burst",   1.8f, TowerRow::Gun,     &F::BulletPrefab,       {},
        {0.16f, 0.2f,   1.1f, Pulse, false}},
    {&F::RailgunTowerPrefab, "RailgunTower", "tower_railgun", 1.8f, TowerRow::Sniper,  &F::railBoltPrefab,     {},
        {0.3f,  0.35f,  1.3f, Scan,  true}},
    {&F::BastionTowerPrefab, "BastionTower", "tower_bastion", 1.8f, TowerRow::Shotgun, &F::PelletPrefab,       {4, 40},
        {0.1f,  0.2f,   1.0f, None,  false}},
    {&F::VolleyTowerPrefab,  "VolleyTower",  "tower_volley",  1.8f, TowerRow::Shotgun, &F::PelletPrefab,       {12, 330},
        {0.2f,  0.3f,   1.5f, Pulse, true}},
    {&F::MortarTowerPrefab,  "MortarTower",  "tower_mortar",  1.8f, TowerRow::Cannon,  &F::CannonballPrefab,   {},
        {0.36f, 0.45f,  1.8f, None,  true}},
};

// The scale sizes the body along with the picture, so changing it for looks also changes the
// collider.
const F::TroopRow F::Troops[] = {
    // kept in              name           art key              scale  walk
    {&F::ScoutPrefab,       "Scout",       "troop_scout",       0.7f,  Waddle},
    {&F::WarriorPrefab,     "Warrior",     "troop_warrior",     0.9f,  Waddle},
    {&F::TankPrefab,        "Tank",        "troop_tank",        1.6f,  Stomp},
    {&F::RaiderPrefab,      "Raider",      "troop_raider",      0.8f,  Prowl},
    {&F::InterceptorPrefab, "Interceptor", "troop_interceptor", 0.8f,  Skitter},
    {&F::SwarmlingPrefab,   "Swarmling",   "troop_swarmling",   0.5f,  Bounce},
    {&F::JuggernautPrefab,  "Juggernaut",  "troop_juggernaut",  1.1f,  Stomp},
    {&F::WispPrefab,        "Wisp",        "troop_wisp",        0.45f, Hover},
    {&F::SprinterPrefab,    "Sprinter",    "troop_sprinter",    0.65f, Skitter},
    {&F::BerserkerPrefab,   "Berserker",   "troop_berserker",   0.85f, Prowl},
    {&F::BulwarkPrefab,     "Bulwark",     "troop_bulwark",     0.95f, Stomp},
    {&F::PhantomPrefab,     "Phantom",     "troop_phantom",     0.8f,  Hover},
    {&F::AssassinPrefab,    "Assassin",    "troop_assassin",    0.8f,  Prowl},
    {&F::GuardianPrefab,    "Guardian",    "troop_guardian",    1.0f,  Stomp},
    {&F::ColossusPrefab,    "Colossus",    "troop_colossus",    1.6f,  Stomp},
};
// clang-format on

UnitFactory::UnitFactory(SceneObject& root) : templateRoot(root) {
    TilePrefab = BuildTile();
    // The Pellet row must stay ahead of a row that splits: BuildProjectile reads PelletPrefab
    // while it builds the Bullet, and would find it still empty.
    for (const ProjectileRow& row : Projectiles) {
        this->*row.slot = BuildProjectile(row.name, row.outline == Disc ? CircleSprite : SquareSprite, row.scale,
                                          row.speed, row.addProjectile, row.damage, row.splits);
    }
    // Needs the projectile slots filled, because each shooter is given its projectile's template
    // as it is built. The Gun shooters take the pellet template too.
    for (const TowerRow& row : Towers) {
        SceneObject& tower =
            (this->*row.build)(row.name, (this->*row.projectile).Get(), row.artKey, row.footprintScale);
        // Sentry's {3, 18} sets three pellets and 18 degrees; Cannon's empty braces skip the call.
        if (row.spread.pellets > 0)
            tower.Get<ShotgunTowerShooter>()->ConfigureSpread(row.spread.pellets, row.spread.degrees);
        this->*row.slot = tower;
    }
    // Reads the towers back from their slots, so it has to follow the loop that fills them.
    for (const TowerRow& row : Towers) {
        const TowerFeel& feel = row.feel;
        SetTowerFeel(*(this->*row.slot), feel.kick, feel.duration, feel.flash, feel.idle, feel.telegraph);
    }
    for (const TroopRow& row : Troops)
        this->*row.slot = BuildTroop(row.name, row.scale, row.artKey, row.style);
}

const Sprite* UnitFactory::LoadArt(const std::string& path) {
    return Resources::LoadSprite("Art/" + path);
}

BaseProjectile& UnitFactory::AddPellet(SceneObject& object) {
    return object.Add<PelletProjectile>();
}

BaseProjectile& UnitFactory::AddBullet(SceneObject& object) {
    return object.Add<BulletProjectile>();
}

BaseProjectile& UnitFactory::AddCannonball(SceneObject& object) {
    return object.Add<CannonballProjectile>();
}

const Sprite& UnitFactory::CreateSquareSprite() {
    constexpr int Side = 4;
    return Resources::CreateSprite("Square", Side, Side, [](Vec2i) { return 1.0f; });
}

const Sprite& UnitFactory::CreateCircleSprite() {
    constexpr int Side = 64;
    // The centre of 64 pixels numbered 0 to 63 lies between two of them, at 31.5. Subtracting the
    // distance gives about 30.8 at pixel (32, 32) and about -13 at the corner (0, 0), so the sign
    // separates inside from outside.
    constexpr float Middle = (Side - 1) / 2.0f;
    return Resources::CreateSprite("Disc", Side, Side,
                                   [](Vec2i pixel) { return Middle - glm::distance(Vec2(pixel), Vec2(Middle)); });
}

// The picture sits on a child, so it can be scaled without touching the collider on the parent.
SpriteRenderer& UnitFactory::AddVisual(SceneObject& object, const Sprite& sprite, float visualScale) {
    SceneObject& visual = Scene::Create("Visual", &object);
    visual.transform.scale = Vec2(visualScale);
    return visual.Add<SpriteRenderer>(&sprite, UnitSortingOrder);
}

void UnitFactory::SetTowerFeel(const SceneObject& tower, float kick, float duration, float flash,
                               TowerShooter::IdleStyle idle, bool telegraph) {
    // Asks for the base class, so one call serves all four kinds of shooter. The tower must
    // already have one, since the result is used unchecked.
    tower.Get<TowerShooter>()->ConfigureFeedback(kick, duration, flash, idle, telegraph);
}

// Templates are created inactive and under one root, which keeps them out of play and together in
// the scene.
SceneObject& UnitFactory::CreateTemplate(std::string name) const {
    return Scene::CreateInactive(std::move(name), templateRoot.Get());
}

SceneObject& UnitFactory::BuildTile() const {
    SceneObject& tile = CreateTemplate("TileTemplate");
    const Sprite* picture = LoadArt("ui/tile");
    tile.Add<SpriteRenderer>(picture ? picture : &SquareSprite, Core::SortingOrder::Tile);
    tile.transform.scale = Vec2(TileScale);
    return tile;
}

// The collider and the sprite are on the same object here, so the scale applies to both alike.
SceneObject& UnitFactory::BuildProjectile(std::string name, const Sprite& sprite, float scale, float speed,
                                          ProjectileAdder addProjectile, float damage, bool splits) const {
    SceneObject& object = CreateTemplate(std::move(name));
    object.Add<SpriteRenderer>(&sprite, ProjectileSortingOrder);
    object.transform.scale = Vec2(scale);
    object.Add<Collider>(Collider::Circle(), Collider::Kind::Body, ProjectilesLayer);
    BaseProjectile& projectile = addProjectile(object);
    projectile.SetSpeed(speed);
    projectile.SetDamage(damage);
    // Of the table's bullets only the Gun's splits. The others, such as the sniper's, never
    // receive a pellet template.
    if (auto* bullet = dynamic_cast<BulletProjectile*>(&projectile); bullet && splits)
        bullet->SetPelletPrefab(PelletPrefab.Get());
    return object;
}

// The scale is that of the body, and artScale enlarges the picture on top of it. The result still
// lacks what makes it a tower or a troop, which the callers add.
SceneObject& UnitFactory::BuildUnit(std::string name, float scale, const std::string& artKey, float artScale,
                                    const Sprite& standIn) const {
    SceneObject& object = CreateTemplate(std::move(name));
    const Sprite* picture = LoadArt("units/" + artKey);
    AddVisual(object, picture ? *picture : standIn, picture ? artScale : 1.0f);
    object.transform.scale = Vec2(scale);
    object.Add<Collider>(Collider::Circle(), Collider::Kind::Body, UnitsLayer);
    object.Add<Unit>();
    object.Add<UnitPresentation>();
    return object;
}

// Kind is the shooter class, and must offer SetProjectilePrefab.
template <class Kind>
SceneObject& UnitFactory::BuildTower(std::string name, SceneObject* projectileTemplate, const std::string& artKey,
                                     float footprintScale) const {
    SceneObject& tower = BuildUnit(std::move(name), footprintScale, artKey, TowerArtScale, SquareSprite);
    auto& shooter = tower.Add<Kind>();
    shooter.SetProjectilePrefab(projectileTemplate);
    // Decided at compile time, so the other shooter classes don't need a SetPelletPrefab at all.
    if constexpr (std::is_same_v<Kind, GunTowerShooter>)
        shooter.SetPelletPrefab(PelletPrefab.Get());
    return tower;
}

SceneObject& UnitFactory::BuildTroop(std::string name, float scale, const std::string& artKey,
                                     MotionStyle style) const {
    SceneObject& troop = BuildUnit(std::move(name), scale, artKey, TroopArtScale, CircleSprite);
    // BuildUnit has already added the presentation, so it can be fetched here without a check.
    troop.Get<UnitPresentation>()->Style = style;
    troop.Add<TroopMovement>();
    return troop;
}

} // namespace Tavrin::Bootstrap
