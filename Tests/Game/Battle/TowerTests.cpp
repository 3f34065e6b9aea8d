/*
 * Spawns towers on a bare board and checks their shots: pattern, speed, timing, damage and paint,
 * along with the towers' own movements. Most tests read the scene through the headings of the
 * shots in flight, where an empty list means that all have landed. The usual order is to fire one
 * volley, remove the tower, look at the headings and wait for the landing before the next tower is
 * placed. Changes to a card or a template are made before the spawn that is to show them.
 */
#include "Scripts/Combat/Projectiles/BulletProjectile.h"
#include "Scripts/Combat/Projectiles/PelletProjectile.h"
#include "Scripts/Core/Board/SimplePool.h"
#include "Scripts/Units/Towers/ShotgunTowerShooter.h"
#include "Tests/Game/Battle/BattleTest.h"

namespace Tavrin::Tests {

using namespace Combat;
using namespace Core;
using namespace Engine;
using testing::ElementsAre;
using testing::FloatNear;
using testing::IsEmpty;

class Towers : public BattleTest {
protected:
    // The headings of the shots in flight, in degrees from straight up.
    template <class Kind = BaseProjectile>
    static std::vector<int> Headings() {
        std::vector<int> headings;
        // A shot that flies straight up is turned by 90 degrees. The remainder brings the
        // difference into -180 to 180, so a rotation of 285 gives -165 and not 195; rounding drops
        // the noise of the sines.
        for (const Kind* shot : Scene::FindAll<Kind>())
            headings.push_back(RoundToInt(std::remainder(shot->Owner().transform.rotation - 90, 360.0f)));
        // The expected lists run from low to high, so the order in which the scene finds the shots
        // does not matter.
        std::sort(headings.begin(), headings.end());
        return headings;
    }

    // Lets a tower fire one shot, and takes it off the board.
    void FireOnce(Units::Unit& tower) {
        // The first shot comes one second after the spawn. No other shot may be in flight, or the
        // wait would end at once with a shot of somebody else.
        ASSERT_TRUE(host.RunUntil([] { return !Headings().empty(); }, 1.1f));
        // Keeps a second volley out of the results. The reference is of no use to the caller after
        // this.
        tower.Owner().Destroy();
    }

    void AwaitLanding() {
        ASSERT_TRUE(host.RunUntil([] { return Headings().empty(); }, 7));
    }
};

TEST_F(Towers, EachFiresItsOwnPattern) {
    // Each fan is spread evenly about straight up. Bastion's four shots cover 40 degrees in three
    // gaps of 13.33, so the inner two stand at 6.67 and are rounded to 7; Volley's twelve stand 30
    // degrees apart all the way round.
    const std::pair<const char*, std::vector<int>> patterns[] = {
        {"Cannon Tower", {0}},
        {"Gun Tower", {0}},
        {"Shotgun Tower", {-15, -9, -3, 3, 9, 15}},
        {"Sentry Tower", {-9, 0, 9}},
        {"Hornet Tower", {-3, 3}},
        {"Flak Tower", {-35, -25, -15, -5, 5, 15, 25, 35}},
        {"Bastion Tower", {-20, -7, 7, 20}},
        {"Volley Tower", {-165, -135, -105, -75, -45, -15, 15, 45, 75, 105, 135, 165}},
    };
    for (const auto& [name, headings] : patterns) {
        FireOnce(Spawn(name, Team::Blue, {12, 1}));
        EXPECT_EQ(Headings(), headings) << name;
        AwaitLanding();
    }
}

TEST_F(Towers, AFanOfOnePelletFiresStraightAhead) {
    // One pellet leaves no gaps to share the 30 degrees among; it has to go to the middle and not
    // to the edge of the fan at -15. The template is changed first, as the spawned tower is made
    // from it.
    factory->ShotgunTowerPrefab->Get<Units::ShotgunTowerShooter>()->ConfigureSpread(1, 30);
    FireOnce(Spawn("Shotgun Tower", Team::Blue, {12, 1}));
    EXPECT_THAT(Headings(), ElementsAre(0));
}

// A quarter of a second before the first shot: the scan sways, the pulse breathes and the telegraph swells.
TEST_F(Towers, IdleAndSwellAsTheirTemplatesSay) {
    struct Feel {
        const char* name;
        float rotation;
        float scale;
    };
    // At this time the sway of Gun Tower is 8 * sin(0.975), about 6.6 degrees. Volley Tower
    // multiplies two effects: a pulse of about 1.030 and the swell of 1.045 give about 1.076.
    const float time = 0.75f;
    const Feel feels[] = {
        {"Gun Tower", 8 * std::sin(1.3f * time), 1},
        {"Bastion Tower", 0, 1},
        {"Cannon Tower", 0, 1.045f},
        {"Volley Tower", 0, (1 + 0.03f * std::sin(2.2f * time)) * 1.045f},
    };
    std::vector<std::pair<const SceneObject*, Vec2>> visuals;
    int column = 0;
    for (const Feel& feel : feels) {
        // The columns are 4, 8, 12 and 16. The resting scale is copied before the first frame,
        // since the pictures change from then on.
        const SceneObject& visual = *Spawn(feel.name, Team::Blue, {column += 4, 1}).Owner().Children().front();
        visuals.emplace_back(&visual, visual.transform.scale);
    }
    for (int frame = 0; frame < 45; ++frame)
        host.Step(time / 45);
    for (std::size_t i = 0; i < visuals.size(); ++i) {
        const auto [visual, restScale] = visuals[i];
        EXPECT_NEAR(visual->transform.rotation, feels[i].rotation, 1e-3f) << feels[i].name;
        EXPECT_NEAR(visual->transform.scale.x, restScale.x * feels[i].scale, 1e-4f) << feels[i].name;
    }
}

TEST_F(Towers, PopIntoPlaceWithAGlowOfTheirSizeAndShowABarOnlyOnceHurt) {
    Units::Unit& tower = Spawn("Cannon Tower", Team::Blue, {4, 1});
    // A reference and not a copy, so that it follows the growth from step to step.
    const Vec2& scale = tower.Owner().transform.scale;
    EXPECT_FLOAT_EQ(scale.x, 0.18f);
    // The tower starts at a tenth of its final 1.8 and overshoots to 1.15 times that, 2.07, at
    // 0.196 s; 0.084 s later, at 0.28 s, it rests at exactly 1.8.
    host.Step(0.196f);
    EXPECT_NEAR(scale.x, 2.07f, 1e-3f);
    const SceneObject& glow = Find("GlowFX");
    // The width on screen is scale times sprite size, here 2.2 times the tower's 1.8.
    EXPECT_FLOAT_EQ(glow.transform.scale.x * glow.Get<SpriteRenderer>()->sprite->size.x, 3.96f);
    host.Step(0.084f);
    EXPECT_EQ(scale, Vec2(1.8f));

    // A loss of 0.05% of the health is too small for a bar; together with the next blow it is
    // 0.15%, which shows one.
    tower.TakeDamage(tower.MaxHealth() * 0.0005f);
    host.Step();
    EXPECT_FALSE(IsShown("HealthBar"));
    tower.TakeDamage(tower.MaxHealth() * 0.001f);
    host.Step();
    EXPECT_TRUE(IsShown("HealthBar"));
}

TEST_F(Towers, NeverFightLikeTroopsWhateverTheirCardSays) {
    Units::Unit& tower = Spawn("Sentry Tower", Team::Blue, {12, 10});
    // With its shooter off, any harm to the enemy beside it could only come from the way troops
    // fight.
    tower.Owner().Get<Units::TowerShooter>()->SetEnabled(false);
    const Units::Unit& enemy = SpawnDummy("Scout", Team::Red, tower.Owner().Position() + Vec2{1, 0});
    host.RunFor(3);
    EXPECT_EQ(enemy.CurrentHealth(), 50);
}

TEST_F(Towers, KickBackAgainstTheirFacingDeepestAtAQuarterOfTheKick) {
    const Units::Unit& up = Spawn("Cannon Tower", Team::Blue, {4, 1});
    const Units::Unit& down = Spawn("Cannon Tower", Team::Red, {16, 37});
    const Vec2& upKick = up.Owner().Children().front()->transform.position;
    const Vec2& downKick = down.Owner().Children().front()->transform.position;
    ASSERT_TRUE(host.RunUntil([] { return !Headings().empty(); }, 1.1f));
    // The shot is already out, so the depth of this frame counts as the first sample. Blue's tower
    // faces up and is pushed down, hence the minus sign; Red's at the far end goes the other way
    // by the same amount.
    std::vector<float> depths{-upKick.y};
    for (int frame = 0; frame < 40; ++frame) {
        // Forty steps cover the 0.35 s of the kick. The factor makes them a hair longer, so that
        // rounding leaves no rest of the kick and the offset can be compared with exactly zero.
        host.Step(0.35f / 40 * 1.0001f);
        EXPECT_FLOAT_EQ(downKick.y, -upKick.y);
        depths.push_back(-upKick.y);
    }
    EXPECT_NEAR(*std::max_element(depths.begin(), depths.end()), 0.3f, 0.01f);
    EXPECT_EQ(upKick, Vec2(0, 0));
}

TEST_F(Towers, EachProjectileFliesAtItsOwnSpeedAndOnlyTheBulletBursts) {
    // Name, speed in tiles a second and the pellets left by a burst. In a quarter of a second the
    // bullet at speed 10 gets 2.5 tiles far.
    const std::tuple<const char*, float, std::size_t> projectiles[] = {
        {"Pellet", 8, 0},     {"Bullet", 10, 6},    {"SniperBullet", 16, 0},
        {"Cannonball", 8, 0}, {"LightBolt", 12, 0}, {"RailBolt", 20, 0},
    };
    for (const auto& [name, speed, pellets] : projectiles) {
        SceneObject& shot = *SimplePool::Get(&Find(fmt::format("Templates/{}", name)), {0, 0});
        shot.Get<BaseProjectile>()->Initialize({1, 0}, Team::Blue, nullptr, nullptr, nullptr);
        host.RunFor(0.25f);
        EXPECT_NEAR(shot.transform.position.x, speed * 0.25f, 0.01f) << name;
        if (auto* bullet = shot.Get<BulletProjectile>()) {
            // The shot has already flown further than 0, so the next step ends its flight as if
            // its range had run out.
            bullet->SetMaxDistance(0);
            host.Step();
            EXPECT_EQ(Headings<PelletProjectile>().size(), pellets) << name;
        }
        // The shot came from the pool and goes back there instead of being destroyed.
        SimplePool::Release(&shot);
        AwaitLanding();
    }
}

TEST_F(Towers, FaceByRowWhateverTheirSideAndFireOnTheCardsCooldown) {
    // Red at row 19 fires up to row 31 and Blue at row 20 fires down to row 8, twelve rows each:
    // the half of the board decides, not the side.
    Spawn("Watch Tower", Team::Red, {3, 19});
    Spawn("Watch Tower", Team::Blue, {9, 20});
    host.RunFor(0.95f);
    EXPECT_THAT(Headings(), IsEmpty());
    // At 4.45 s the first shots have landed and the second have not left. They are in flight at
    // 4.65 s, which fits a first shot at 1 s and a cooldown of 3.5 s.
    host.RunFor(3.5f);
    EXPECT_THAT(Headings(), IsEmpty());
    EXPECT_THAT(Painted(Team::Red), ElementsAre(Cell(3, 31)));
    EXPECT_THAT(Painted(Team::Blue), ElementsAre(Cell(9, 8)));
    host.RunFor(0.2f);
    EXPECT_EQ(Headings().size(), 2u);
}

TEST_F(Towers, FireEveryFiveSecondsWhenTheirCardGivesNoCooldown) {
    CardNamed("Sniper Tower")->attackCooldown = 0;
    Spawn("Sniper Tower", Team::Blue, {12, 1});
    host.RunFor(1.05f);
    EXPECT_EQ(Headings().size(), 1u);
    // At 5.85 s the second shot is still to come; by 6.15 s it is out, five seconds after the
    // first.
    host.RunFor(4.8f);
    EXPECT_THAT(Headings(), IsEmpty());
    host.RunFor(0.3f);
    EXPECT_EQ(Headings().size(), 1u);
}

TEST_F(Towers, APelletPassesFriendsAndPaintsOnlyTheFirstForeignTile) {
    const Units::Unit& ally = SpawnDummy("Scout", Team::Blue, board->GridToWorldPosition({12, 3}));
    // The middle pellet meets this tile. After five rows the outer two are 5 * tan(9°), about 0.8
    // tiles, to the side: the left one paints column 11, and the right one finds column 13 blocked
    // and paints nothing.
    board->SetTileOwner({12, 5}, Team::Red);
    board->SetTileBlocked({13, 5});
    FireOnce(Spawn("Sentry Tower", Team::Blue, {12, 0}));
    AwaitLanding();
    EXPECT_THAT(Painted(Team::Blue), ElementsAre(Cell(11, 5), Cell(12, 5)));
    EXPECT_EQ(ally.CurrentHealth(), 50);
}

TEST_F(Towers, ABulletBurstsOnAFriendOrAWallButIsSpentOnAnEnemy) {
    const auto pelletsAfterBullet = [&](int column) {
        FireOnce(Spawn("Gun Tower", Team::Blue, {column, 0}));
        // Waits for the bullet alone, so that the pellets of its burst are still in flight when
        // their headings are read.
        host.RunUntil([] { return Headings<BulletProjectile>().empty(); }, 2);
        std::vector<int> pellets = Headings<PelletProjectile>();
        AwaitLanding();
        return pellets;
    };
    CardNamed("Gun Tower")->level = 3;
    // The half tile puts the unit on the line of the bullet, which runs along the border between
    // the tower's column and the next; that is why column 11 is painted for a tower at 10, and why
    // the wall stands in column 21.
    SpawnDummy("Scout", Team::Blue, board->GridToWorldPosition({2, 9}) + 0.5f);
    const Units::Unit& enemy = SpawnDummy("Tank", Team::Red, board->GridToWorldPosition({10, 9}) + 0.5f);
    board->SetTileBlocked({21, 10});

    // The enemy comes first, since the later bursts paint tiles of their own and Painted would
    // list those too.
    EXPECT_THAT(pelletsAfterBullet(10), IsEmpty());
    EXPECT_FLOAT_EQ(enemy.CurrentHealth(), 400 - 12);
    EXPECT_THAT(Painted(Team::Blue), ElementsAre(Cell(11, 9)));
    EXPECT_THAT(pelletsAfterBullet(2), ElementsAre(-150, -90, -30, 30, 90, 150));
    EXPECT_EQ(pelletsAfterBullet(20).size(), 6u);
    // The bullet stopped at the wall in row 10, and the open cell in front of it is painted.
    EXPECT_EQ(board->GetTile({21, 9})->Owner, Team::Blue);
}

TEST_F(Towers, ACannonballPaintsADiscAndHurtsEnemiesLessTowardsItsRim) {
    CardNamed("Mortar Tower")->level = 5;
    // The shell lands ten tiles above the middle of the tower's two by two cells.
    const Vec2 blast = board->FootprintCenter({12, 3}, {2, 2}) + Vec2{0, 10};
    const Units::Unit& near = SpawnDummy("Tank", Team::Red, blast + Vec2{2, 0});
    // Just outside the painted disc of radius 4, and still hurt, though less than the tank at 2
    // tiles.
    const Units::Unit& atRim = SpawnDummy("Tank", Team::Red, blast + Vec2{-4.3f, 0});
    const Units::Unit& ally = SpawnDummy("Tank", Team::Blue, blast);
    FireOnce(Spawn("Mortar Tower", Team::Blue, {12, 3}));
    AwaitLanding();

    EXPECT_EQ(Painted(Team::Blue).size(), 49u);
    // 49 of the 1000 cells are 4.9%, on top of the 12.5% that Blue holds from the beginning.
    EXPECT_FLOAT_EQ(territory->BluePercentage(), 17.4f);
    EXPECT_THAT(near.CurrentHealth(), FloatNear(400 - 35, 0.2f));
    EXPECT_FLOAT_EQ(atRim.CurrentHealth(), 400 - 21);
    EXPECT_EQ(ally.CurrentHealth(), 400);
}

TEST_F(Towers, ACannonballByTheEdgePaintsOnlyTheCellsOfItsDiscThatAreThereAndOpen) {
    board->SetTileBlocked({3, 14});
    FireOnce(Spawn("Mortar Tower", Team::Blue, {0, 3}));
    AwaitLanding();
    // The disc is centred on column 1 with a radius of 4, so columns -3, -2 and -1 are off the
    // board. They would hold 1, 5 and 7 cells, 13 in all; the blocked cell is the one more.
    EXPECT_EQ(Painted(Team::Blue).size(), 49u - 13 - 1);
    EXPECT_TRUE(board->GetTile({3, 14})->IsBlocked);
    EXPECT_EQ(board->GetTile({3, 14})->Owner, Team::Neutral);
}

} // namespace Tavrin::Tests
