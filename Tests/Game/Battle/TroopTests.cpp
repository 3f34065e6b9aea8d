/*
 * Checks how troops choose a target, walk to it, strike, move their pictures and die. Most tests
 * spawn a troop with dummies as targets at measured distances, let time run and read the health
 * that is left, so that one number shows search, reach and cooldown together. Where walking would
 * blur the distances, the troop is held in place. Filters, target choice and attacks are also
 * called directly, without a troop around them, and the last test works on the plain functions for
 * walking styles.
 */
#include "Scripts/Combat/Attacks/AOEAttack.h"
#include "Scripts/Combat/Attacks/MeleeAttack.h"
#include "Scripts/Combat/Attacks/RangedAttack.h"
#include "Scripts/Combat/Projectiles/Projectile.h"
#include "Scripts/Combat/Targeting/NearestTargeting.h"
#include "Scripts/Combat/Targeting/TargetFilters.h"
#include "Scripts/Units/MotionStyle.h"
#include "Scripts/Units/Troops/TroopMovement.h"
#include "Tests/Game/Battle/BattleTest.h"

namespace Tavrin::Tests {

using namespace Core;
using namespace Engine;
using Units::Unit;

class Troops : public BattleTest {
protected:
    Unit& SpawnStanding(std::string_view name, Team team, Cell cell) {
        Unit& unit = Spawn(name, team, cell);
        // Only the walking is switched off; the unit goes on searching and striking from where it
        // stands.
        unit.Owner().Get<Units::TroopMovement>()->SetEnabled(false);
        return unit;
    }

    static float SplatWidth() {
        const SceneObject& splat = Find("SplatFX");
        // Measured in tiles, whatever the size of the picture. There must be a splat in the scene,
        // and only one if the answer is to be clear.
        return splat.transform.scale.x * splat.Get<SpriteRenderer>()->sprite->size.x;
    }
};

TEST_F(Troops, WalkToTheNearestEnemyThatTheyMayAttackAndStrikeOnTheirCooldown) {
    CardNamed("Raider")->level = 6;
    const Unit& raider = Spawn("Raider", Team::Blue, {12, 10});
    const Vec2 start = raider.Owner().Position();
    // The nearest enemy of all, but a troop, which the raider passes by. Of the two towers, the
    // one 6 tiles up is nearer than the one 7 tiles down.
    const Unit& troop = SpawnDummy("Scout", Team::Red, start + Vec2{1, 0});
    const Unit& tower = SpawnDummy("Bastion Tower", Team::Red, start + Vec2{0, 6});
    SpawnDummy("Bastion Tower", Team::Red, start + Vec2{0, -7});

    ASSERT_TRUE(host.RunUntil([&] { return tower.CurrentHealth() < 240; }, 2));
    EXPECT_FLOAT_EQ(tower.CurrentHealth(), 240 - 30);
    // Two more blows of 30 fall in this time.
    host.RunFor(2.1f);
    EXPECT_FLOAT_EQ(tower.CurrentHealth(), 240 - 90);
    // 1.08 is nine tenths of a range of 1.2, the distance at which troops stop.
    EXPECT_NEAR(glm::distance(raider.Owner().Position(), tower.Owner().Position()), 1.08f, 0.06f);
    EXPECT_EQ(troop.CurrentHealth(), 50);
}

TEST_F(Troops, FiltersAcceptOnlyLivingEnemiesOfTheirKind) {
    const SceneObject& blue = SpawnDummy("Scout", Team::Blue, {0, 0}).Owner();
    const SceneObject& neutral = SpawnDummy("Scout", Team::Neutral, {1, 0}).Owner();
    const SceneObject& redTroop = SpawnDummy("Scout", Team::Red, {2, 0}).Owner();
    const SceneObject& redTower = SpawnDummy("Sentry Tower", Team::Red, {3, 0}).Owner();
    const SceneObject& blueTower = SpawnDummy("Sentry Tower", Team::Blue, {4, 0}).Owner();
    Unit& dead = SpawnDummy("Scout", Team::Red, {5, 0});
    dead.TakeDamage(1000);

    SceneObject& judge = Scene::Create("Filters");
    const Combat::ITargetFilter* filters[] = {&judge.Add<Combat::TroopsOnlyFilter>(),
                                              &judge.Add<Combat::TowersOnlyFilter>(),
                                              &judge.Add<Combat::BothTargetsFilter>()};
    // The columns of the table below follow this order and its rows that of the filters. The last
    // target is no unit at all, so every filter turns it down.
    const SceneObject* targets[] = {&neutral, &redTroop, &redTower, &blueTower, &dead.Owner(), &judge};
    const std::vector<std::vector<bool>> accepted = {
        {false, true, false, false, true, false},
        {false, false, true, false, false, false},
        {false, true, true, false, false, false},
    };
    for (std::size_t f = 0; f < std::size(filters); ++f) {
        std::vector<bool> answers;
        for (const SceneObject* target : targets)
            answers.push_back(filters[f]->IsValidTarget(&blue, target));
        EXPECT_EQ(answers, accepted[f]) << f;
        // The same red troop is refused when a neutral unit asks, for neutrals have no enemies.
        EXPECT_FALSE(filters[f]->IsValidTarget(&neutral, &redTroop)) << f;
    }
}

TEST_F(Troops, TargetTheNearestCandidateAndTheEarlierOfTwoAsNear) {
    const SceneObject& source = SpawnDummy("Scout", Team::Blue, {0, 0}).Owner();
    std::vector<Handle<SceneObject>> candidates;
    // Distances 1, 3, 2, 2 and 2. The first is destroyed below, so three are equally near and the
    // one at index 2 wins as the earliest.
    for (const Vec2& at : {Vec2{0, 1}, Vec2{3, 0}, Vec2{0, -2}, Vec2{2, 0}, Vec2{-2, 0}})
        candidates.emplace_back(SpawnDummy("Scout", Team::Red, at).Owner());
    Combat::NearestTargeting& nearest = Scene::Create("Targeting").Add<Combat::NearestTargeting>();
    candidates[0]->Destroy();
    // After this step the handle is empty but still in the list, so the search has to pass over
    // empty entries.
    host.Step();
    EXPECT_EQ(nearest.SelectTarget(candidates, &source), candidates[2].Get());
    // Without a source there is no place to measure from, and the answer is null.
    EXPECT_EQ(nearest.SelectTarget(candidates, nullptr), nullptr);
    for (std::size_t i = 1; i < candidates.size(); ++i)
        candidates[i]->Destroy();
    host.Step();
    EXPECT_EQ(nearest.SelectTarget(candidates, &source), nullptr);
}

TEST_F(Troops, ReachATenthOfATileBeyondTheirRange) {
    // With a range of 1 the reach is 1.1: the tank at 1.05 loses 15 to one blow and the one at
    // 1.15 loses nothing. The columns keep the two pairs apart.
    for (const auto& [column, distance, health] : {std::tuple{3, 1.05f, 385.0f}, {15, 1.15f, 400.0f}}) {
        const Unit& scout = SpawnStanding("Scout", Team::Blue, {column, 10});
        const Unit& tank = SpawnDummy("Tank", Team::Red, scout.Owner().Position() + Vec2{distance, 0});
        host.RunFor(0.5f);
        EXPECT_EQ(tank.CurrentHealth(), health);
    }
}

TEST_F(Troops, StopAtNineTenthsOfTheirRangeButNoCloserThanHalfATile) {
    // Nine tenths of 1 is 0.9. Nine tenths of 0.4 would be 0.36, so the half tile applies; the
    // troop can still strike from there, because its reach is 0.4 + 0.1.
    for (const auto& [column, range, stop] : {std::tuple{6, 1.0f, 0.9f}, {18, 0.4f, 0.5f}}) {
        CardNamed("Scout")->attackRange = range;
        const Unit& scout = Spawn("Scout", Team::Blue, {column, 10});
        const Unit& tank = SpawnDummy("Tank", Team::Red, scout.Owner().Position() + Vec2{0, 4});
        host.RunFor(2);
        EXPECT_NEAR(glm::distance(scout.Owner().Position(), tank.Owner().Position()), stop, 0.05f) << range;
        EXPECT_LT(tank.CurrentHealth(), 400) << range;
    }
}

// Alone, a troop looks round every quarter of a second; when a target that it has held for longer dies, it looks at
// once.
TEST_F(Troops, SearchEveryQuarterSecondAloneAndAtOnceWhenALongHeldTargetDies) {
    // A very short cooldown, so that any longer wait for a blow comes from the search.
    CardNamed("Scout")->attackCooldown = 0.05f;
    const Vec2 at = SpawnStanding("Scout", Team::Blue, {12, 10}).Owner().Position();
    const Handle<Unit> first = SpawnDummy("Tank", Team::Red, at + Vec2{1, 0});
    // Leaves 10 of 400, less than one blow takes. The target dies in the frame in which it was
    // found, so it was not held long enough for a new search at once.
    first->TakeDamage(390);
    host.Step();
    EXPECT_FALSE(first) << "killed by the search and blow of the first frame";

    Unit& second = SpawnDummy("Tank", Team::Red, at + Vec2{-1, 0});
    host.RunFor(0.2f);
    EXPECT_EQ(second.CurrentHealth(), 400) << "no search before a quarter of a second has passed";
    host.RunFor(0.1f);
    EXPECT_LT(second.CurrentHealth(), 400);

    // Holds the second target for longer than the quarter of a second, which is what earns the
    // immediate search after its death.
    host.RunFor(0.5f);
    second.TakeDamage(1000);
    const Unit& third = SpawnDummy("Tank", Team::Red, at + Vec2{0, 1});
    // Shorter than the search interval: waiting for the next regular search might be too late for
    // a blow.
    host.RunFor(0.1f);
    EXPECT_LT(third.CurrentHealth(), 400);
}

TEST_F(Troops, SlideAlongWallsAndNeverEnterOneOrLeaveTheBoard) {
    // The wall lies across the way up, and the target is up and to the right, so the scout has to
    // slide past column 12 to reach it.
    for (int x = 5; x <= 12; ++x)
        board->SetTileBlocked({x, 12});
    const Unit& target = SpawnDummy("Colossus", Team::Red, board->GridToWorldPosition({16, 18}));
    Spawn("Scout", Team::Blue, {9, 10});
    EXPECT_TRUE(host.RunUntil([&] { return target.CurrentHealth() < 550; }, 5));

    // With no enemy left the troops only wander, and none of them dies; the pointers collected
    // below stay valid for that reason.
    target.Owner().Destroy();
    Bootstrap::Arena::CreateMapWalls(*board);
    for (int x = 0; x < 25; x += 3)
        Spawn("Sprinter", Team::Blue, {x, 3});
    const std::vector<Units::TroopMovement*> wanderers = Scene::FindAll<Units::TroopMovement>();
    for (int frame = 0; frame < 1200; ++frame) {
        // The longest step that the app takes moves a troop furthest in one go, and so tests the
        // walls hardest.
        host.Step(App::LongestSlice);
        for (const auto* wanderer : wanderers) {
            const Vec2 at = wanderer->Owner().Position();
            ASSERT_TRUE(std::abs(at.x) <= 12.5f && std::abs(at.y) <= 20);
            // A position on the very edge may have no tile, so the pointer is checked first.
            ASSERT_FALSE(board->GetTileAt(at) && board->GetTileAt(at)->IsBlocked);
        }
    }
}

TEST_F(Troops, FreeTheirCellsAtOnceWhileTowersKeepTheirsUntilTheyDie) {
    const Handle<Unit> scout = Spawn("Scout", Team::Blue, {1, 1});
    board->PlaceUnit(scout->Owner(), {1, 1}, {1, 1}, Team::Blue);
    const Handle<Unit> tower = Spawn("Sentry Tower", Team::Blue, {5, 1});
    board->PlaceUnit(tower->Owner(), {5, 1}, {1, 1}, Team::Blue);
    int deaths = 0;
    tower->OnDied.Subscribe([&](Unit&) { ++deaths; });
    tower->TakeDamage(22.5f);
    host.Step();
    // The scout is alive and gave its cell back within the first step; the tower still holds its
    // own.
    EXPECT_FALSE(board->GetTile({1, 1})->IsOccupied());
    EXPECT_TRUE(board->GetTile({5, 1})->IsOccupied());
    const SceneObject& fill = Find("HealthBar/Fill");
    // Half of the tower's 45 health is left, so the fill is half of a bar 1.1 wide. Its centre
    // moves to -0.275, which keeps the left end at -0.55 while the bar shrinks from the right.
    EXPECT_FLOAT_EQ(fill.transform.scale.x, 0.55f);
    EXPECT_FLOAT_EQ(fill.transform.position.x, -0.275f);
    const Color color = fill.Get<SpriteRenderer>()->color;
    EXPECT_THAT((std::array{color.r, color.g, color.b}),
                testing::Pointwise(testing::FloatNear(1e-5f), std::array{0.625f, 0.575f, 0.275f}));

    tower->TakeDamage(22.5f);
    // A blow to a unit that is already dead: it may not add a second death or a second splat.
    tower->TakeDamage(1);
    // The cell is free as soon as the tower dies, before any step.
    EXPECT_FALSE(board->GetTile({5, 1})->IsOccupied());
    EXPECT_FLOAT_EQ(SplatWidth(), 2.6f);
    host.Step();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(TimesPlayed("splat"), 1);
    EXPECT_FALSE(tower || IsShown("HealthBar"));
    EXPECT_TRUE(IsShown("SplatFX"));
    host.RunFor(1.2f);
    EXPECT_FALSE(IsShown("SplatFX") || IsShown("GlowFX"));
    scout->TakeDamage(50);
    // The tower's splat has faded by now, so the one found here is the scout's, smaller than the
    // 2.6 of a tower.
    EXPECT_FLOAT_EQ(SplatWidth(), 1.4f);
}

TEST_F(Troops, FaceTheirWayAcrossAndSettleWhenTheyStandUnlessTheyHover) {
    Unit& scout = SpawnStanding("Scout", Team::Blue, {5, 10});
    Unit& wisp = SpawnStanding("Wisp", Team::Blue, {15, 10});
    const Transform& picture = scout.Owner().Children().front()->transform;
    const Transform& hovering = wisp.Owner().Children().front()->transform;
    const Vec2 restScale = picture.scale;
    // Moves both units by hand, as their own movement is off; the pictures react to the change of
    // position alone.
    const auto walk = [&](Vec2 velocity, float seconds) {
        for (int frame = 0; frame < RoundToInt(seconds * 60); ++frame) {
            scout.Owner().transform.position += velocity / 60.0f;
            wisp.Owner().transform.position += velocity / 60.0f;
            host.Step(1 / 60.0f);
        }
    };

    walk({2, 0}, 0.5f);
    EXPECT_GT(picture.scale.x, 0);
    EXPECT_LT(hovering.rotation, 0);
    // Walking straight down gives no new side to face, so the picture keeps looking right.
    walk({0, -2}, 0.5f);
    EXPECT_GT(picture.scale.x, 0);
    walk({-2, 0}, 0.5f);
    EXPECT_LT(picture.scale.x, 0);
    EXPECT_GT(hovering.rotation, 0);

    walk({0, 0}, 1.5f);
    EXPECT_NEAR(picture.rotation, 0, 1e-3f);
    EXPECT_NEAR(glm::length(picture.position), 0, 1e-3f);
    // The scout stays mirrored after its walk to the left; standing still does not turn it back.
    EXPECT_NEAR(picture.scale.x, -restScale.x, 1e-3f);
    EXPECT_NEAR(picture.scale.y, restScale.y, 1e-3f);
    EXPECT_NEAR(hovering.rotation, 0, 1e-3f);
    // Three walks of 0.5 s and a stand of 1.5 s make the 3 s in the sine. The wisp goes on
    // floating, here at about 0.22.
    EXPECT_NEAR(hovering.position.y, 0.1f + 0.12f * std::sin(2.6f * 3), 1e-3f);
}

TEST_F(Troops, ALungePeaksAtTheSameDistanceAtAnyFrameRate) {
    int column = 0;
    // The finer steps divide the first one evenly, so all three runs pass through the same
    // instants, and a peak that hung on the frame rate would differ between them.
    for (const float frameTime : {0.055f, 0.055f / 4, 0.055f / 16}) {
        const Unit& warrior = SpawnStanding("Warrior", Team::Blue, {column += 5, 10});
        SpawnDummy("Colossus", Team::Red, warrior.Owner().Position() + Vec2{1, 0});
        const Vec2& offset = warrior.Owner().Children().front()->transform.position;
        float peak = 0;
        for (float time = 0; time < 0.5f; time += frameTime) {
            host.Step(frameTime);
            peak = std::max(peak, offset.x);
        }
        EXPECT_NEAR(peak, 0.3f, 1e-3f) << frameTime;
        EXPECT_EQ(offset, Vec2(0, 0));
        EXPECT_EQ(warrior.Owner().transform.scale, Vec2(0.9f));
    }
}

TEST_F(Troops, ACardsOwnAttackReplacesTheDefaultAndABlastSparesNobody) {
    CardNamed("Warrior")->customAttackBehavior = Scene::Create("Blast").Add<Combat::AOEAttack>();
    // The same component is given as filter too, and the warrior still finds its target.
    CardNamed("Warrior")->customTargetFilter = CardNamed("Warrior")->customAttackBehavior;
    const Unit& warrior = SpawnStanding("Warrior", Team::Blue, {12, 10});
    const Unit& target = SpawnDummy("Tank", Team::Red, warrior.Owner().Position() + Vec2{1, 0});
    host.Step();
    EXPECT_FLOAT_EQ(target.CurrentHealth(), 400 - 25);
    // The blast is dealt to the attacker as well: a tile away from the target it takes three
    // quarters of the 25, which is 18.75.
    EXPECT_FLOAT_EQ(warrior.CurrentHealth(), 100 - 25 * 0.75f);
}

TEST_F(Troops, AHomingShotHitsOnceThoughItArrivesAndTouchesInOneFrame) {
    // Inactive, so that the template itself takes no part in the scene and serves only to be
    // copied.
    SceneObject& shot = Scene::CreateInactive("Shot");
    shot.Add<Collider>(Collider::Circle(), Collider::Kind::Body);
    shot.Add<Combat::Projectile>();
    auto& attack = Scene::Create("Archer").Add<Combat::RangedAttack>();
    attack.useProjectile = true;
    attack.projectilePrefab = shot;
    const Unit& target = SpawnDummy("Tank", Team::Red, {0, 5});

    attack.ExecuteAttack(&attack.Owner(), &target.Owner(), 30);
    EXPECT_EQ(target.CurrentHealth(), 400);
    // In this one long step the shot both reaches its target and touches its body. Counting both
    // would leave 340 instead of 370.
    host.Step(0.5f);
    EXPECT_EQ(target.CurrentHealth(), 370);
    EXPECT_FALSE(IsShown("Shot"));
}

TEST_F(Troops, AttacksReportTheirOwnRangeAndAShotWithoutATemplateLandsAtOnce) {
    SceneObject& archer = Scene::Create("Archer");
    EXPECT_EQ(archer.Add<Combat::MeleeAttack>().GetAttackRange(), 1.5f);
    EXPECT_EQ(archer.Add<Combat::AOEAttack>().GetAttackRange(), 3);
    auto& attack = archer.Add<Combat::RangedAttack>();
    EXPECT_EQ(std::pair(attack.GetAttackRange(), attack.GetAttackCooldown()), std::pair(3.0f, 1.0f));
    // Asks for a projectile but names no template, so the damage of 30 is dealt within the call
    // and no step is needed.
    attack.useProjectile = true;
    const Unit& target = SpawnDummy("Tank", Team::Red, {0, 5});
    attack.ExecuteAttack(&archer, &target.Owner(), 30);
    EXPECT_EQ(target.CurrentHealth(), 370);
}

TEST(MotionStyles, KeepASlowTroopLivelyAndWalkAnUnknownStyleAsAWaddle) {
    using enum Units::MotionStyle;
    // The rate does not simply follow the speed: at half a tile a second the legs still move at
    // 16.
    EXPECT_EQ(Units::StrideRate(Skitter, 0.5f), 16);
    EXPECT_EQ(Units::StrideRate(Waddle, 2), 9);

    // A value outside the named styles, as a card might carry; rate and pose both fall back to
    // those of Waddle.
    const auto unknown = static_cast<Units::MotionStyle>(9);
    EXPECT_EQ(Units::StrideRate(unknown, 2), Units::StrideRate(Waddle, 2));
    const Units::WalkPose pose = Units::PoseOf(unknown, 1, 1, {2, 0});
    const Units::WalkPose waddle = Units::PoseOf(Waddle, 1, 1, {2, 0});
    EXPECT_EQ(std::tie(pose.tilt, pose.bob, pose.stretch), std::tie(waddle.tilt, waddle.bob, waddle.stretch));
}

} // namespace Tavrin::Tests
