/*
 * Drives a match clock, two energy meters and a match manager by hand-fed time steps, and checks
 * what they announce and in what order. The fixture builds them in a bare scene, runs one step of
 * no length and empties the recorder, so that a test sees only what it caused itself. A test calls
 * Listen once the objects that it wants to hear are settled, then steps the host and compares the
 * shared list of events, in which the clock, the meters and the manager are interleaved. Phases
 * and states appear there as the numbers of their enums.
 */
#include "Scripts/Core/Match/GameManager.h"
#include "Tests/Game/Battle/BattleTest.h"

namespace Tavrin::Tests {

using namespace Core;
using namespace Engine;
using testing::ElementsAre;
using Phase = GameTimer::GamePhase;
using State = GameManager::GameState;

// A clock, two sides with empty hands and the referee, made in the order in which a start makes them.
class Referee : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        clock = Scene::Create("GameTimer").Add<GameTimer>();
        for (const Team team : {Team::Blue, Team::Red}) {
            SceneObject& object = Scene::Create(fmt::format("Player_{}", TeamExtensions::GetName(team)));
            energies.emplace_back(object.Add<EnergySystem>());
            object.Add<CardHand>();
            object.Add<PlayerController>().SetTeam(team);
        }
        referee = Scene::Create("GameManager").Add<GameManager>();
        // A frame of no length lets the new objects take part in the scene while the clock stays
        // at its full time.
        host.Step(0);
        host.recorder.lines.clear();
        host.recorder.complaints.clear();
    }

    // Everything that the clock, the meters and the referee announce, as it comes.
    void Listen() {
        clock->OnPhaseChanged.Subscribe([this](Phase phase) { events.push_back(fmt::format("phase {}", int(phase))); });
        clock->OnTimeChanged.Subscribe([this](float left) {
            // The rounded-up second and the shown text differ on purpose: at 179.5 s left the line
            // reads "time 180 02:59".
            events.push_back(fmt::format("time {} {}", std::ceil(left), clock->GetFormattedTime()));
        });
        for (const Handle<EnergySystem>& energy : energies)
            energy->OnOvertimeChanged.Subscribe([this](bool on) { events.push_back(fmt::format("overtime {}", on)); });
        // The first test destroys the referee before it listens, so the handle may be empty here.
        if (!referee)
            return;
        referee->OnGameStateChanged.Subscribe(
            [this](State state) { events.push_back(fmt::format("state {}", int(state))); });
        referee->OnGameEnded.Subscribe(
            [this](Team winner) { events.push_back(fmt::format("winner {}", TeamExtensions::GetName(winner))); });
    }

    void PaintAll(Team team) const {
        for (int x = 0; x < board->Width(); ++x) {
            for (int y = 0; y < board->Height(); ++y)
                board->SetTileOwner({x, y}, team);
        }
        // Brings the shares up to date with the new owners at once, without a frame in between.
        territory->ForceUpdate();
    }

    Handle<GameTimer> clock;
    // Blue's meter is at index 0 and Red's at 1, after the order of the loop in SetUp.
    std::vector<Handle<EnergySystem>> energies;
    Handle<GameManager> referee;
    // Filled by the subscriptions of Listen; a test clears it to look at one stretch of the match
    // alone.
    std::vector<std::string> events;
};

TEST_F(Referee, TheClockAnnouncesWholeSecondsThenAFullOvertimeAndNeverShowsLessThanNothing) {
    // Without a referee, nothing but the clock itself reacts when a phase ends.
    referee->Owner().Destroy();
    host.Step(0);
    Listen();
    clock->StartTimer();
    // A second start changes nothing: "phase 1" is expected only once.
    clock->StartTimer();
    host.Step(0.5f);
    // From 179.5 to 179.25 s the rounded-up second stays 180, so this step adds no event.
    host.Step(0.25f);
    host.Step(177.25f);
    // Runs from 2 s to -3 s. The listener gets the negative number, but the text stops at 00:00,
    // and the 3 s too many are not taken off overtime, which begins with its full 60 s.
    host.Step(5);
    EXPECT_THAT(events, ElementsAre("phase 1", "time 180 02:59", "time 2 00:02", "time -3 00:00", "phase 2"));
    EXPECT_EQ(clock->CurrentTime(), 60);

    events.clear();
    host.Step(59.5f);
    // From 0.5 s to -0.5 s; rounding -0.5 up gives a negative zero, which is printed as "-0".
    host.Step(1);
    EXPECT_THAT(events, ElementsAre("time 1 00:00", "time -0 00:00", "phase 3"));
    EXPECT_EQ(clock->CurrentPhase(), Phase::Ended);
    // The overtime mark outlives the end of the match and is only taken back by the reset below.
    EXPECT_TRUE(clock->IsOvertime());
    EXPECT_THAT(host.recorder.lines,
                ElementsAre("Game timer started - Normal phase", "Overtime started! Energy generation doubled.",
                            "Time expired! Determining winner by territory control."));
    clock->ResetTimer();
    EXPECT_FALSE(clock->IsOvertime());
    EXPECT_EQ(clock->CurrentTime(), 180);
}

TEST_F(Referee, TheClockShowsWholeMinutesAndSeconds) {
    for (const auto& [left, shown] : std::initializer_list<std::pair<float, const char*>>{{180, "03:00"},
                                                                                          {59.5f, "00:59"},
                                                                                          {61.9f, "01:01"},
                                                                                          {0, "00:00"},
                                                                                          {-0.4f, "00:00"},
                                                                                          {-75, "00:00"},
                                                                                          {6000, "100:00"}}) {
        // Adding the difference sets the clock to the wanted time. Seconds are cut and not
        // rounded, so 61.9 gives 01:01; times below zero show 00:00, and 6000 s shows three digits
        // of minutes.
        clock->AddTime(left - clock->CurrentTime());
        EXPECT_EQ(clock->GetFormattedTime(), shown) << left;
    }
}

TEST_F(Referee, AnEqualShareWhenOvertimeRunsOutIsADrawAnnouncedInOrder) {
    referee->StartGame();
    host.Step(180);
    ASSERT_TRUE(energies[1]->IsOvertimeActive());
    // Listening begins in overtime, so the list holds nothing but the end of the match.
    Listen();
    host.recorder.lines.clear();
    // Nobody has painted a tile, so the shares are equal. The meters leave overtime before the new
    // state and the winner are announced, and phase 3 is heard both before and after that result.
    host.Step(60);
    EXPECT_THAT(events,
                ElementsAre("phase 3", "overtime false", "overtime false", "state 2", "winner Neutral", "phase 3"));
    EXPECT_THAT(host.recorder.lines, testing::IsSupersetOf({"Time expired! Determining winner by territory control...",
                                                            "Game ended in a tie!", "Game Over! It's a tie!"}));

    events.clear();
    referee->Resign(Team::Red);
    // Once the match is over, neither a resignation nor a board that is all Blue may change the
    // result.
    PaintAll(Team::Blue);
    EXPECT_THAT(events, testing::IsEmpty());
    EXPECT_EQ(referee->Winner(), Team::Neutral);
}

TEST_F(Referee, ResigningGivesTheMatchAwayOnlyDuringPlay) {
    // Before the start there is no match to give away, so the state stays as it was.
    referee->Resign(Team::Blue);
    EXPECT_EQ(referee->CurrentState(), State::NotStarted);

    // One more tile for Blue puts it ahead on territory, so Red's win in the first round can only
    // come from the resignation.
    board->SetTileOwner({3, 20}, Team::Blue);
    Listen();
    for (const auto& [resigning, winner] :
         {std::pair{Team::Blue, Team::Red}, {Team::Red, Team::Blue}, {Team::Neutral, Team::Neutral}}) {
        // From the second round on this starts out of GameOver, so a finished match can be
        // followed by another with the same referee.
        referee->StartGame();
        events.clear();
        referee->StartGame();
        EXPECT_THAT(events, testing::IsEmpty()) << "a second start while playing";
        referee->Resign(resigning);
        EXPECT_EQ(referee->CurrentState(), State::GameOver);
        EXPECT_EQ(referee->Winner(), winner);
    }
    EXPECT_THAT(host.recorder.lines, testing::Contains("Blue resigned."));
    EXPECT_THAT(host.recorder.lines, testing::Contains("Game Over! Red wins with 12.5% territory control!"));
    EXPECT_THAT(host.recorder.complaints, testing::IsEmpty());
}

TEST_F(Referee, WithOnlyOneSideInTheSceneTheMatchRunsWithoutTouchingEnergy) {
    referee->Owner().Destroy();
    Find("Player_Red").Destroy();
    host.Step(0);
    // The referee of SetUp began with both sides present; this one is made after Red has gone.
    referee = Scene::Create("GameManager").Add<GameManager>();
    host.Step(0);
    energies[0]->AddEnergy(3);

    referee->StartGame();
    EXPECT_TRUE(referee->IsPlaying());
    // With one side missing the referee holds neither controller, not even that of Blue, who is
    // still there; its statistics therefore give 0 for Blue's energy.
    EXPECT_EQ(referee->Player1Controller(), nullptr);
    EXPECT_EQ(referee->GetController(Team::Blue), nullptr);
    EXPECT_EQ(referee->GetGameStats().blueEnergy, 0);
    // The meter begins at 5 and the 3 added above survive the start of the match.
    EXPECT_EQ(energies[0]->CurrentEnergy(), 8);
    host.Step(180);
    // The 180 s of normal time are over, yet no one has switched this meter to overtime.
    EXPECT_FALSE(energies[0]->IsOvertimeActive());
}

} // namespace Tavrin::Tests
