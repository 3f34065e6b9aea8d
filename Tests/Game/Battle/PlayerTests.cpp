/*
 * Builds one player at a time from its parts, energy, hand and controller, on a bare board, and
 * drives them directly. The first half covers the energy meter, the checks a play must pass, the
 * order of its events and the colours of units. The second half adds a computer and watches which
 * cards it picks and where it puts them. Its waits are random, so those tests run until something
 * happens, within a limit just over the longest wait.
 */
#include "Scripts/AI/AIController.h"
#include "Scripts/Core/Board/TeamVisuals.h"
#include "Tests/Game/Battle/BattleTest.h"

#include <set>

namespace Tavrin::Tests {

using namespace Core;
using namespace Engine;
using testing::ElementsAre;

class Players : public BattleTest {
protected:
    // Puts a new player in the scene and points the two handles at its energy and hand, so a
    // second call would leave them on the newer player.
    PlayerController& Join(Team team, const std::vector<std::string_view>& names) {
        SceneObject& object = Scene::Create("Player");
        energy = object.Add<EnergySystem>();
        hand = object.Add<CardHand>();
        auto& player = object.Add<PlayerController>();
        player.SetTeam(team);
        Data::CardList deck;
        for (const std::string_view name : names)
            deck.push_back(CardNamed(name));
        player.SetCardCollection(deck);
        // A step of no time lets the new parts start and deal the hand without any energy coming
        // in. Complaints from setting up are then dropped, so a test sees only its own.
        host.Step(0);
        host.recorder.complaints.clear();
        return player;
    }

    Handle<EnergySystem> energy;
    Handle<CardHand> hand;
};

TEST_F(Players, EnergyComesAPointAtATimeAndTwiceAsFastInOvertime) {
    Join(Team::Blue, {});
    // A point takes 4 s. This step is long enough for two but gives only one, from 5 to 6, and the
    // time left over is dropped.
    host.Step(10);
    EXPECT_EQ(energy->CurrentEnergy(), 6);
    host.Step(1);
    energy->SetOvertimeMode(true);
    // The point already under way keeps its 4 s: 1 + 2.9 falls just short and the next 0.2
    // completes it. Only the point after that takes 2 s.
    host.Step(2.9f);
    EXPECT_EQ(energy->CurrentEnergy(), 6);
    host.Step(0.2f);
    host.Step(2);
    EXPECT_EQ(energy->CurrentEnergy(), 8);
    // 8 + 3 would be 11, but the meter stops at 10 and stays there however long the next step is.
    energy->AddEnergy(3);
    host.Step(9);
    EXPECT_EQ(energy->CurrentEnergy(), 10);
}

TEST_F(Players, AFullMeterWaitsAndOvertimeIsAnnouncedOnceAndEndedQuietlyByAReset) {
    Join(Team::Blue, {});
    std::vector<std::string> events;
    energy->OnEnergyChanged.Subscribe(
        [&](float now, int max) { events.push_back(fmt::format("energy {}/{}", now, max)); });
    energy->OnOvertimeChanged.Subscribe([&](bool on) { events.push_back(fmt::format("overtime {}", on)); });

    energy->AddEnergy(1);
    // A refused spend takes nothing and raises no event, which is why only two events are
    // expected.
    EXPECT_FALSE(energy->TrySpendEnergy(7));
    EXPECT_TRUE(energy->TrySpendEnergy(6));
    EXPECT_THAT(events, ElementsAre("energy 6/10", "energy 0/10"));

    energy->AddEnergy(9);
    host.Step(4);
    // These 2.5 s pass with the meter full and must not count. If they did, the point spent below
    // would be back after 1.5 s.
    host.Step(2.5f);
    EXPECT_EQ(energy->RechargeProgress01(), 1);
    ASSERT_TRUE(energy->TrySpendEnergy(1));
    host.Step(3.9f);
    EXPECT_EQ(energy->CurrentEnergy(), 9) << "the timer stood still while the meter was full";
    host.Step(0.2f);
    EXPECT_EQ(energy->CurrentEnergy(), 10);

    events.clear();
    host.recorder.lines.clear();
    energy->SetOvertimeMode(true);
    energy->SetOvertimeMode(true);
    // The reset returns the meter to 5 and ends overtime, but raises only the energy event and no
    // "overtime false".
    energy->ResetEnergy();
    EXPECT_FALSE(energy->IsOvertimeActive());
    EXPECT_THAT(events, ElementsAre("overtime true", "energy 5/10"));
    EXPECT_THAT(host.recorder.lines, ElementsAre("Overtime mode activated - Energy generation doubled"));
}

TEST_F(Players, ARefusedPlaySaysWhyAndChangesNothing) {
    PlayerController& player = Join(Team::Blue, {"Scout", "Colossus", "Wisp", "Tank"});
    CardNamed("Wisp")->unitPrefab = nullptr;
    const Data::CardList before = hand->CurrentHand();

    // A newly built Scout is not the one in the hand, although the names are the same: the hand is
    // searched for the card itself.
    EXPECT_FALSE(player.TryPlayCard(Bootstrap::CardLibrary::BuildScout(*factory), {0, 0}));
    EXPECT_FALSE(player.TryPlayCard(nullptr, {0, 0}));
    // This play is both too dear and off the home ground, and the complaint is about energy, so
    // the cost is checked before the place.
    EXPECT_FALSE(player.TryPlayCard(CardNamed("Colossus"), {0, 20}));
    // The Tank's footprint is two cells high and would reach row 5, just outside the home ground.
    EXPECT_FALSE(player.TryPlayCard(CardNamed("Tank"), {0, 4}));
    // The place is free and the card affordable, so only the missing prefab stops it. That is
    // found before any energy is spent, as the count below shows.
    EXPECT_FALSE(player.TryPlayCard(CardNamed("Wisp"), {0, 0}));
    EXPECT_THAT(host.recorder.complaints,
                ElementsAre("Card not in hand!", "Card not in hand!", "Not enough energy! Need 6, have 5",
                            "Cannot place unit at this position!", "Card Wisp has no unit prefab assigned!"));
    EXPECT_EQ(energy->CurrentEnergy(), 5);
    EXPECT_EQ(hand->CurrentHand(), before);
}

TEST_F(Players, APlaySpendsPlacesAndDrawsFromTheCollectionAsItIsNow) {
    PlayerController& player = Join(Team::Blue, {"Scout", "Colossus", "Wisp", "Tank"});
    // The hand was dealt from the old deck and keeps its Tank. The draw uses the new deck, and as
    // Scout is already held, only Raider can come.
    player.SetCardCollection({CardNamed("Scout"), CardNamed("Raider")});
    std::vector<std::string> events;
    energy->OnEnergyChanged.Subscribe([&](float left, int) { events.push_back(fmt::format("energy {}", left)); });
    hand->OnCardPlayed.Subscribe([&](const Data::Card& card) { events.push_back("played " + card->cardName); });
    hand->OnCardDrawn.Subscribe([&](const Data::Card& card) { events.push_back("drew " + card->cardName); });
    hand->OnHandChanged.Subscribe([&](const Data::CardList& now) { events.push_back("last " + now.at(3)->cardName); });

    ASSERT_TRUE(player.TryPlayCard(CardNamed("Tank"), {0, 0}));
    EXPECT_THAT(events, ElementsAre("energy 0", "played Tank", "drew Raider", "last Raider"));
    // The board is 25 by 40 and centred on the origin, so its lower left corner is at (-12.5,
    // -20). Two by two cells from there have their centre one unit in from each edge.
    EXPECT_EQ(Find("Tank_Blue").Position(), Vec2(-11.5f, -19));
    EXPECT_EQ(player.GetUnitCount(Data::UnitType::Troop), 1);
    Find("Tank_Blue").Get<Units::Unit>()->TakeDamage(1000);
    EXPECT_TRUE(player.GetSpawnedUnits().empty());
}

TEST_F(Players, ShowOwnUnitsInTheirColourTheOtherSideInItsAndNobodyInGrey) {
    PlayerController& player = Join(Team::Red, {});
    player.SetPreferredColor(TeamVisuals::RedUnit);
    player.SetOpponentDisplayColor(TeamVisuals::BlueUnit);
    const Color grey{0.5f, 0.5f, 0.5f, 1};
    EXPECT_EQ(player.GetDisplayColor(Team::Red), TeamVisuals::RedUnit);
    EXPECT_EQ(player.GetDisplayColor(Team::Blue), TeamVisuals::BlueUnit);
    EXPECT_EQ(player.GetDisplayColor(Team::Neutral), grey);
    // A player who is on neither side has no colours to show, so both teams turn grey despite the
    // colours set above.
    player.SetTeam(Team::Neutral);
    EXPECT_EQ(player.GetDisplayColor(Team::Blue), grey);
    EXPECT_EQ(player.GetDisplayColor(Team::Red), grey);
}

TEST_F(Players, ASkilledComputerWithFullEnergyPlaysItsDearestCardAtTheFront) {
    PlayerController& player = Join(Team::Red, {"Watch Tower", "Sentry Tower", "Gun Tower", "Bastion Tower"});
    auto& computer = player.Owner().Add<AI::AIController>();
    computer.SetDifficulty(7);
    EXPECT_EQ(computer.maxDecisionInterval, 2);
    computer.placementRandomness = 0;
    // Repeated, so that a lucky pick cannot pass. The deck has just four cards, so the tower
    // played is the only one left to draw and is back in the hand each time.
    for (int play = 0; play < 10; ++play) {
        energy->FillEnergy();
        ASSERT_TRUE(host.RunUntil([&] { return IsShown("Bastion Tower_Red"); }, 2.1f));
        auto& tower = *Find("Bastion Tower_Red").Get<Units::Unit>();
        EXPECT_EQ(tower.GridPosition().y, 35);
        // The tower must be gone before the next round, which waits for one of the same name to
        // appear.
        tower.TakeDamage(1000);
        host.Step();
    }
}

TEST_F(Players, TheComputerPlaysItsFirstDearestCardOnlyWhenItHasMoreThanEightPoints) {
    PlayerController& player = Join(Team::Red, {"Watch Tower", "Gun Tower", "Shotgun Tower", "Sentry Tower"});
    auto& computer = player.Owner().Add<AI::AIController>();
    computer.SetDifficulty(1);
    std::vector<std::string> played;
    hand->OnCardPlayed.Subscribe([&](const Data::Card& card) { played.push_back(card->cardName); });

    for (const int points : {9, 8}) {
        std::set<std::string> chosen;
        for (int play = 0; play < 12; ++play) {
            energy->ResetEnergy();
            // The reset leaves 5 points, so adding 4 or 3 gives exactly the 9 or 8 wanted.
            energy->AddEnergy(static_cast<float>(points - 5));
            // Copied before the computer plays, because the play changes the hand.
            const Data::CardList held = hand->CurrentHand();
            const auto dearest =
                std::find_if(held.begin(), held.end(), [](const Data::Card& card) { return card->energyCost == 4; });
            ASSERT_TRUE(host.RunUntil([&] { return played.size() == 1; }, 2.1f));
            if (points == 9) {
                EXPECT_EQ(played.front(), (*dearest)->cardName);
            }
            chosen.insert(played.front());
            played.clear();
        }
        // With 9 points the choice stays among the cards that cost 4, at most two names. With 8 it
        // is wider and brings up more than two in twelve plays.
        EXPECT_EQ(chosen.size() > 2, points == 8) << points << " points";
    }
}

// Of 25 cells on which the computer may place, the front is the two in the row nearest the enemy.
TEST_F(Players, TheComputersFrontIsATenthOfItsCellsAndCarelessnessPlacesAnywhere) {
    PlayerController& player = Join(Team::Red, {"Watch Tower", "Sentry Tower", "Wisp", "Swarmling"});
    for (int x = 0; x < 25; ++x) {
        for (int y = 35; y < 39; ++y)
            board->SetTileOwner({x, y}, Team::Blue);
    }
    // This makes 25 cells: row 39 less these two leaves 23, and the two below in row 30 make up
    // the number. A tenth of 25 is 2.5, cut to 2, so the front is just the pair in row 30.
    board->SetTileOwner({0, 39}, Team::Neutral);
    board->SetTileOwner({1, 39}, Team::Neutral);
    board->SetTileOwner({5, 30}, Team::Red);
    board->SetTileOwner({17, 30}, Team::Red);
    auto& computer = player.Owner().Add<AI::AIController>();
    computer.SetDifficulty(1);

    const auto cellsPlayedOn = [&](float randomness) {
        computer.placementRandomness = randomness;
        std::vector<Cell> cells;
        for (int play = 0; play < 20; ++play) {
            energy->FillEnergy();
            EXPECT_TRUE(host.RunUntil([&] { return !player.GetSpawnedUnits().empty(); }, 2.1f));
            for (const Handle<SceneObject>& unit : player.GetSpawnedUnits()) {
                cells.push_back(unit->Get<Units::Unit>()->GridPosition());
                // Killed at once, so that its cell is free again and the next wait does not end on
                // an old unit.
                unit->Get<Units::Unit>()->TakeDamage(1000);
            }
            host.Step();
        }
        return cells;
    };
    const auto playedOn = [](const std::vector<Cell>& cells, Cell cell) {
        return std::count(cells.begin(), cells.end(), cell);
    };
    const std::vector<Cell> careful = cellsPlayedOn(0);
    EXPECT_EQ(careful.size(), 20u);
    EXPECT_GT(playedOn(careful, {5, 30}), 0);
    EXPECT_GT(playedOn(careful, {17, 30}), 0);
    // With no randomness all 20 plays land on the front, and the two checks above show that both
    // of its cells get used.
    EXPECT_EQ(playedOn(careful, {5, 30}) + playedOn(careful, {17, 30}), 20);

    const std::vector<Cell> careless = cellsPlayedOn(1);
    // The back row holds 23 of the 25 cells, so a computer that places anywhere soon lands there.
    EXPECT_TRUE(std::any_of(careless.begin(), careless.end(), [](Cell cell) { return cell.y == 39; }));
}

TEST_F(Players, AComputerSetUpBeforeItsSideHasEnergyFindsTheMeterWhenItStarts) {
    // Nothing starts while the object is inactive. That lets the computer be configured before the
    // energy meter is added, so it has to find the meter when it starts.
    SceneObject& object = Scene::CreateInactive("Player");
    object.Add<CardHand>();
    auto& player = object.Add<PlayerController>();
    player.SetTeam(Team::Red);
    player.SetCardCollection({CardNamed("Scout"), CardNamed("Wisp"), CardNamed("Raider"), CardNamed("Warrior")});
    object.Add<AI::AIController>().Configure(&player, nullptr);
    object.Add<EnergySystem>();
    object.SetActive(true);

    EXPECT_TRUE(host.RunUntil([&] { return !player.GetSpawnedUnits().empty(); }, 3.6f));
}

} // namespace Tavrin::Tests
