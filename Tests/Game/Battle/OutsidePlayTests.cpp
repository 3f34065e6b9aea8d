/*
 * Checks what units do outside play, in the countdown and after the end, with the computer
 * switched off so that only the units placed here act. Units are cloned straight onto the board,
 * past the hand, the energy and the rules of placement. Projectiles in the scene show whether a
 * tower has fired.
 */
#include "Scripts/AI/AIController.h"
#include "Scripts/Combat/Projectiles/BaseProjectile.h"
#include "Tests/Game/GameTest.h"

namespace Tavrin::Tests {

using namespace Core;
using namespace Engine;
using Units::Unit;

// The countdown of a practice match against a computer that does nothing.
class OutsidePlay : public GameTest {
protected:
    void SetUp() override {
        Data::PlayerProfile profile;
        profile.tutorialDone = true;
        StoreProfile(profile);
        LaunchPractice();
        Player(Team::Red).Owner().Get<AI::AIController>()->SetEnabled(false);
    }

    // Anywhere, whoever owns the ground.
    static Unit& Spawn(std::string_view name, Team team, Cell cell) {
        // The name must be among that side's own cards, since the card found is used at once for
        // its prefab and size.
        const Data::Card card = Data::FindCard(Player(team).CardCollection(), name);
        SceneObject& object = Scene::Clone(*card->unitPrefab, Board().FootprintCenter(cell, card->gridSize));
        object.SetActive(true);
        object.Get<Unit>()->Initialize(card, team, cell);
        return *object.Get<Unit>();
    }
};

TEST_F(OutsidePlay, ATowerPlacedInTheCountdownFiresASecondIntoPlay) {
    Spawn("Gun Tower", Team::Blue, {12, 1});
    // Longer than the second a tower needs for its first shot. If that second ran in the
    // countdown, the tower would fire as soon as play began.
    host.RunFor(1.5f);
    ASSERT_FALSE(Referee().IsPlaying());
    AwaitMatch();
    host.RunFor(0.95f);
    EXPECT_THAT(Scene::FindAll<Combat::BaseProjectile>(), testing::IsEmpty());
    host.RunFor(0.1f);
    EXPECT_EQ(Scene::FindAll<Combat::BaseProjectile>().size(), 1u);
}

TEST_F(OutsidePlay, AfterTheEndTowersFallSilentAndTroopsStandStillButFightOn) {
    AwaitMatch();
    Spawn("Gun Tower", Team::Blue, {12, 1});
    const Unit& warrior = Spawn("Warrior", Team::Blue, {6, 6});
    // Held by a handle, which turns false when the scout dies. It stands right beside the warrior,
    // so the two can fight without taking a step.
    const Handle<Unit> foe = Spawn("Scout", Team::Red, {7, 6});
    const Unit& walker = Spawn("Scout", Team::Blue, {18, 3});
    Resign();
    ASSERT_EQ(Referee().CurrentState(), GameManager::GameState::GameOver);
    const Vec2 warriorAt = warrior.Owner().Position();
    const Vec2 walkerAt = walker.Owner().Position();

    // Three times what the tower needs for a first shot, and time enough for the warrior to kill
    // the scout and be hurt itself.
    host.RunFor(3);
    EXPECT_THAT(Scene::FindAll<Combat::BaseProjectile>(), testing::IsEmpty());
    EXPECT_FALSE(foe);
    EXPECT_LT(warrior.CurrentHealth(), 100);
    EXPECT_EQ(warrior.Owner().Position(), warriorAt);
    EXPECT_EQ(walker.Owner().Position(), walkerAt);
}

} // namespace Tavrin::Tests
