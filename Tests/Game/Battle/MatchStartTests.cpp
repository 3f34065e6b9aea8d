/*
 * Starts matches by the ranked and practice routes and checks what the computer is given: its
 * pace, cards and levels. It also follows the countdown frame by frame up to the moment play
 * begins. Ranked starts take their input from the static fields of MatchContext, which must be
 * filled in before the ranked button's handler runs. Matches follow one another in one launch,
 * with a scene reload between them. The last fixture stops before any match and looks at the decks
 * dealt at launch.
 */
#include "Scripts/AI/AIController.h"
#include "Scripts/Bootstrap/CardLibrary.h"
#include "Scripts/Bootstrap/GameBootstrap.h"
#include "Scripts/Core/Match/MatchContext.h"
#include "Scripts/Core/Match/MatchTeardown.h"
#include "Tests/Game/GameTest.h"

namespace Tavrin::Tests {

using namespace Core;
using namespace Engine;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::FloatNear;

// How each way into a match sets up the computer, and how the countdown runs.
class MatchStarts : public GameTest {
protected:
    static constexpr float Frame = 1.0f / 64.0f; // Exact in binary, so the countdown's sums are too.

    // The profile is stored before Launch so that the game starts with the tutorial already done.
    // Otherwise a practice match would use the tutorial's slower pace.
    void SetUp() override {
        Data::PlayerProfile profile;
        profile.tutorialDone = true;
        StoreProfile(profile);
        Launch();
        host.Step(Frame);
    }

    static Bootstrap::GameBootstrap& Bootstrap() { return *Scene::Find<Bootstrap::GameBootstrap>(); }
    static AI::AIController& Computer() { return *Player(Team::Red).Owner().Get<AI::AIController>(); }

    static std::vector<std::string> ComputerCards() {
        std::vector<std::string> names;
        for (const Data::Card& card : Player(Team::Red).CardCollection())
            names.push_back(card->cardName);
        return names;
    }

    // Through the home screen's button, as a player starts one.
    void StartPractice() {
        // The login screen may or may not be in the way, so the guest button is tapped only when
        // it is there.
        if (IsShown("LoginScreen"))
            Tap("GuestButton");
        Tap("PlayButton");
    }

    // A new scene, as after leaving a match for the menus.
    void Reload() {
        MatchTeardown::Restart(false);
        host.Step(Frame);
    }
};

TEST_F(MatchStarts, ARankedOpponentsRatingSetsTheComputersPace) {
    struct Case {
        int elo;
        float minWait, maxWait, randomness;
    };
    // The expected values lie on a straight line from 700 to 1600 and stay flat beyond both ends.
    // A rating of 1000 is a third of the way along: 3.5 - 2.5/3 = 2.6667, 6 - 4/3 = 4.6667 and 0.7
    // - 0.65/3 = 0.48333.
    const Case cases[] = {{500, 3.5f, 6.0f, 0.7f},
                          {700, 3.5f, 6.0f, 0.7f},
                          {1000, 2.6667f, 4.6667f, 0.48333f},
                          {1600, 1.0f, 2.0f, 0.05f},
                          {2400, 1.0f, 2.0f, 0.05f}};
    for (const Case& ranked : cases) {
        MatchContext::IsRanked = true;
        MatchContext::OpponentElo = ranked.elo;
        Bootstrap().OnPlayRankedPressed();
        EXPECT_THAT(Computer().minDecisionInterval, FloatNear(ranked.minWait, 1e-3f)) << ranked.elo;
        EXPECT_THAT(Computer().maxDecisionInterval, FloatNear(ranked.maxWait, 1e-3f)) << ranked.elo;
        EXPECT_THAT(Computer().placementRandomness, FloatNear(ranked.randomness, 1e-3f)) << ranked.elo;
        EXPECT_FALSE(IsShown("TutorialHint"));
        Reload();
    }

    // Played after five ranked rounds, so a ranked pace that outlived its match would show up
    // here.
    StartPractice();
    EXPECT_FLOAT_EQ(Computer().minDecisionInterval, 1.5f) << "a practice match after the tutorial";
    EXPECT_FLOAT_EQ(Computer().maxDecisionInterval, 3.5f);
    EXPECT_FLOAT_EQ(Computer().placementRandomness, 0.25f);
}

TEST_F(MatchStarts, ARankedOpponentsDeckListGivesTheComputerThoseCardsAtItsLevel) {
    struct Case {
        const char* deckCsv;
        std::vector<std::string> cards; // Empty for the whole catalogue.
    };
    // The first list loses its unknown name and its double, and comes out in another order than it
    // was written. Names must match exactly: the space before "Tank" rules it out, as the small
    // letter does "scout". A list with no match gives all 28 cards.
    const Case cases[] = {
        {"Tank,Scout,Scoot,Tank", {"Scout", "Tank"}}, {"Scout, Tank", {"Scout"}}, {"scout,,Nothing", {}}, {"", {}}};
    for (const Case& ranked : cases) {
        MatchContext::IsRanked = true;
        MatchContext::OpponentDeckCsv = ranked.deckCsv;
        MatchContext::OpponentCardLevel = 4;
        Bootstrap().OnPlayRankedPressed();
        if (ranked.cards.empty())
            EXPECT_EQ(ComputerCards().size(), 28u) << ranked.deckCsv;
        else
            EXPECT_THAT(ComputerCards(), ElementsAreArray(ranked.cards)) << ranked.deckCsv;
        // The level must hold for the whole catalogue too, not only for cards named in a list.
        for (const Data::Card& card : Player(Team::Red).CardCollection())
            EXPECT_EQ(card->level, 4) << card->cardName;
        Reload();
    }
}

TEST_F(MatchStarts, TheCountdownTicksFourTimesAndStartsTheMatchWhenGoHasHadItsTime) {
    // The first word counts the frame it appears in: 52 frames for each number and 36 for the last word.
    constexpr int FramesToStart = 52 * 3 + 36;
    std::vector<std::string> words;
    Bootstrap().OnPlayPressed();
    for (int frame = 1; frame < FramesToStart; ++frame) {
        // A word stays up for many frames, so it is noted only when it differs from the last one
        // noted.
        if (words.empty() || words.back() != TextOf("Countdown"))
            words.push_back(TextOf("Countdown"));
        host.Step(Frame);
    }
    EXPECT_THAT(words, ElementsAre("3", "2", "1", "GO!"));
    EXPECT_EQ(TimesPlayed("tick"), 4);
    EXPECT_FALSE(Referee().IsPlaying());
    // The loop took 191 steps, so this is the 192nd, the one that starts play.
    host.Step(Frame);
    EXPECT_TRUE(Referee().IsPlaying());
    EXPECT_FALSE(IsShown("Countdown"));
}

TEST_F(MatchStarts, AFrozenClockHoldsTheCountdownOnItsFirstNumber) {
    Time::SetScale(0);
    StartPractice();
    // Longer than the whole 3 s countdown, so a countdown that ignored the time scale would be
    // over by now.
    host.RunFor(5);
    EXPECT_EQ(TextOf("Countdown"), "3");
    EXPECT_FALSE(Referee().IsPlaying());
    Time::SetScale(1);
    // The frozen frame that the countdown began in counts as its first, so it ends a frame later than a warm one.
    host.RunFor(3 + Hosts::HeadlessHost::FrameTime);
    EXPECT_TRUE(Referee().IsPlaying());
}

TEST_F(MatchStarts, TheComputersFirstWaitRunsOnlyOncePlayHasBegun) {
    const auto computerHasPlayed = [] { return !Player(Team::Red).GetSpawnedUnits().empty(); };
    // Far longer than the longest wait of 3.5 s. A wait counted from launch would be long over
    // when play begins, and the computer would play at once.
    host.RunFor(30);
    StartPractice();
    ASSERT_TRUE(host.RunUntil([] { return Referee().IsPlaying(); }, 5));
    EXPECT_FALSE(computerHasPlayed());

    EXPECT_FALSE(host.RunUntil(computerHasPlayed, 1.4f)) << "the wait drawn at start is at least 1.5 s";
    EXPECT_TRUE(host.RunUntil(computerHasPlayed, 2.2f)) << "and at most 3.5 s";
}

// What the start-up hands each side before any match is chosen.
class StartUp : public GameTest {
protected:
    static std::vector<std::string> NamesOf(const Data::CardList& cards) {
        std::vector<std::string> names;
        for (const Data::Card& card : cards)
            names.push_back(card->cardName);
        return names;
    }
};

TEST_F(StartUp, ThePlayerHoldsTheRepairedDeckAtItsLevelsAndTheComputerEveryCardAtTheFirst) {
    Data::PlayerProfile stored;
    stored.deck = {"Colossus", "No Such Card", "Wisp"};
    stored.GetOrCreateCardProgress("Colossus") = {.cardName = "Colossus", .level = 4, .experience = 7};
    StoreProfile(stored);
    Launch();

    const Data::CardList& deck = Player(Team::Blue).CardCollection();
    // Known cards keep their order, the unknown name goes, and three towers fill the deck up to
    // five.
    const std::vector<std::string> repaired{"Colossus", "Wisp", "Cannon Tower", "Gun Tower", "Shotgun Tower"};
    EXPECT_EQ(NamesOf(deck), repaired);
    EXPECT_EQ(StoredProfile().deck, repaired);
    EXPECT_EQ(deck[0]->level, 4);
    EXPECT_EQ(deck[0]->experience, 7);
    EXPECT_EQ(deck[1]->level, 1);
    const Data::CardList hand = Player(Team::Blue).CardHand()->CurrentHand();
    EXPECT_THAT(hand, testing::SizeIs(4));
    for (const Data::Card& card : hand)
        EXPECT_THAT(deck, testing::Contains(card));

    const Data::CardList& computers = Player(Team::Red).CardCollection();
    EXPECT_EQ(NamesOf(computers), Bootstrap::CardLibrary::AllCardNames);
    // The player's own Colossus is at level 4, so this also shows that the two sides do not share
    // levels.
    EXPECT_EQ(Data::FindCard(computers, "Colossus")->level, 1);
}

} // namespace Tavrin::Tests
