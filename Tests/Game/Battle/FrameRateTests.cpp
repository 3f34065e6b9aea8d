#include "Scripts/AI/AIController.h"
#include "Scripts/Combat/Projectiles/BulletProjectile.h"
#include "Scripts/Core/Board/Layers.h"
#include "Scripts/Core/Board/SimplePool.h"
#include "Tests/Game/Battle/BattleTest.h"
#include "Tests/Game/GameTest.h"

namespace Tavrin::Tests {

using namespace Core;
using namespace Engine;
using Action = PointerEvent::Action;

// A slow phone draws ten to thirty frames a second; the game must keep to real time all the same.
class SlowDevice : public GameTest, public testing::WithParamInterface<int> {
protected:
    // A practice match of towers against a computer that does nothing, so that only the clock can end it.
    void BeginAlone() {
        LaunchTowerPractice();
        Player(Team::Red).Owner().Get<AI::AIController>()->SetEnabled(false);
        AwaitMatch();
    }

    static float FrameTime() { return 1.0f / static_cast<float>(GetParam()); }

    // What the side has in hand and towards its next point.
    static float Charge(Team team) {
        const auto& energy = *Player(team).Owner().Get<EnergySystem>();
        return energy.CurrentEnergy() + energy.GetRechargeProgress();
    }
};

TEST_P(SlowDevice, ReachesOvertimeAfterThreeMinutesOfRealTime) {
    BeginAlone();
    const GameTimer& timer = *Referee().Timer();
    const float normalPhase = timer.GetPhaseDuration();
    host.RunFor(normalPhase - FrameTime(), FrameTime());
    EXPECT_FALSE(timer.IsOvertime()) << "overtime came early";
    host.RunFor(2 * FrameTime(), FrameTime());
    EXPECT_TRUE(timer.IsOvertime()) << "the clock ran slow";
    EXPECT_THAT(TextOf("TimerText"), testing::StartsWith("OT "));
}

TEST_P(SlowDevice, PlacesOneUnitForATapAndRefillsEnergyOnRealTime) {
    BeginAlone();
    const Data::Card card = Player(Team::Blue).CardHand()->GetCardAt(0);
    Tap("CardSlot0");
    const float before = Charge(Team::Blue);
    // Both halves of the tap fall into one frame, the hardest case: its press and release are seen together.
    host.Finger(Action::Press, OnScreen({12, 2}));
    host.Finger(Action::Release, OnScreen({12, 2}));
    host.RunFor(FrameTime(), FrameTime());
    EXPECT_EQ(Player(Team::Blue).GetSpawnedUnits().size(), 1u);
    EXPECT_NEAR(Charge(Team::Blue), before - static_cast<float>(card->energyCost), 0.1f);

    constexpr float Wait = 8;
    const float afterTap = Charge(Team::Blue);
    host.RunFor(Wait, FrameTime());
    EXPECT_EQ(Player(Team::Blue).GetSpawnedUnits().size(), 1u);
    // A point takes four seconds, and each may overrun by the last step of its frame.
    EXPECT_NEAR(Charge(Team::Blue) - afterTap, Wait / 4, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(FramesASecond, SlowDevice, testing::Values(10, 25));

class SlowDeviceBoard : public BattleTest {};

TEST_F(SlowDeviceBoard, AFastShotStopsAtAWallOneTileThickInFramesOfATenthOfASecond) {
    constexpr float FrameTime = 0.1f;
    const Cell wallCell{14, 10};
    board->SetTileBlocked(wallCell);
    SceneObject& wall = Scene::Create("MapWall");
    wall.tag = WallTag;
    wall.transform.position = board->GridToWorldPosition(wallCell);
    wall.Add<Collider>(Collider::Box(Vec2(board->TileSize())), Collider::Kind::Static, Layers::Walls);

    // The fastest shot covers two tiles in a frame: stepped whole, it would land clear across the wall.
    constexpr float TilesToTheWall = 5;
    SceneObject& shot = *SimplePool::Get(&Find("Templates/RailBolt"),
                                         wall.transform.position - Vec2(TilesToTheWall * board->TileSize(), 0));
    shot.Get<Combat::BaseProjectile>()->Initialize({1, 0}, Team::Blue, nullptr, board.Get(), territory.Get());

    host.RunFor(3 * FrameTime, FrameTime);
    EXPECT_FALSE(shot.IsActive()) << "still flying at " << shot.transform.position.x;
    host.RunFor(1, FrameTime);
    EXPECT_THAT(Painted(Team::Blue), testing::ElementsAre(wallCell - Cell(1, 0)));
}

} // namespace Tavrin::Tests
