/*
 * Checks that quests and rating milestones pay the right coins once, and that their rows then show
 * it. The tests change the profile or the day directly, open the list, tap a claim and compare the
 * row, the status line, the sounds and the coins. A list takes in such changes when it is opened,
 * so the profile is set up before the tap that opens it.
 */
#include "Engine/Ui/Image.h"
#include "Scripts/Data/Quests.h"
#include "Scripts/Data/TrophyRoad.h"
#include "Scripts/UI/Menus/MenuLayout.h"
#include "Tests/Game/Menus/MenuTest.h"

#include <fmt/format.h>

namespace Tavrin::Tests {
namespace {

using Data::Quests;

class QuestList : public MenuTest {
protected:
    // With the first quest complete.
    void SetUp() override {
        EnterAsGuest();
        first = Quests::TodaysQuests()[0];
        Quests::Report(Profile(), first.id, first.target);
        Tap("QuestsButton");
        TakeSounds();
    }

    // A copy taken at set-up, so it stays the quest of that day even after a test moves the day
    // on.
    Quests::Def first;
};

using TrophyList = MenuTest;

TEST_F(QuestList, OnlyACompleteQuestCanBeClaimedAndOnlyOnce) {
    const Quests::Def second = Quests::TodaysQuests()[1];
    EXPECT_EQ(TextOf("Quest1/Title"), second.Text());
    EXPECT_EQ(TextOf("Quest1/Progress"), fmt::format("0/{}   ·   +{} COINS", second.target, second.reward));
    EXPECT_EQ(TextOf("Quest1/Claim"), fmt::format("0/{}", second.target));
    EXPECT_FALSE(IsPressable("Quest1/Claim"));
    EXPECT_FALSE(IsShown("NotifyButton"));

    EXPECT_EQ(TextOf("Quest0/Claim"), "CLAIM");
    Tap("Quest0/Claim");
    EXPECT_EQ(TakeSounds(), (Texts{"click 1", "win 0.5"}));
    EXPECT_EQ(TextOf("QuestsScreen/Status"), fmt::format("+{} COINS!", first.reward));
    EXPECT_EQ(TextOf("Quest0/Progress"), "CLAIMED");
    EXPECT_FALSE(IsShown("Quest0/Claim"));
    // Read from storage, not from memory: a claim is saved at once. A guest starts the test with
    // 300 coins.
    EXPECT_EQ(StoredProfile().coins, 300 + first.reward);
}

TEST_F(QuestList, AClaimAfterMidnightPaysNothingAndTheNextVisitShowsTheNewDay) {
    // The list stays open over midnight, so its button still offers the quest of the day before.
    host.device.today += std::chrono::days(1);
    Tap("Quest0/Claim");
    // The tap clicks, but the sound of a win is missing because nothing was paid.
    EXPECT_EQ(TakeSounds(), Texts{"click 1"});
    EXPECT_EQ(Profile().coins, 300);

    Tap("QuestsScreen/CloseButton");
    Tap("QuestsButton");
    EXPECT_EQ(TextOf("Quest0/Title"), Quests::TodaysQuests()[0].Text());
    EXPECT_FALSE(IsPressable("Quest0/Claim"));
}

TEST_F(TrophyList, MilestonesUpToTheBestRatingPayInAnyOrder) {
    EnterAsGuest();
    // Enough for the first two milestones but not for the third.
    Profile().bestElo = 1300;
    Tap("TrophyButton");
    EXPECT_EQ(TextOf("TrophyScreen/Best"), "REWARDS FOR YOUR BEST RATING   ·   BEST: 1300 ELO");
    EXPECT_EQ(TextOf("Tier2/Claim"), "LOCKED");
    EXPECT_FALSE(IsPressable("Tier2/Claim"));

    Tap("Tier1/Claim");
    EXPECT_EQ(TextOf("TrophyScreen/Status"), "+150 COINS!");
    EXPECT_EQ(TextOf("Tier1/Reward"), "CLAIMED");
    EXPECT_FALSE(IsShown("Tier1/Claim"));
    Tap("Tier0/Claim");
    // The second milestone was claimed before the first, and both count: 300 + 150 + 100 = 550.
    EXPECT_EQ(StoredProfile().coins, 550);

    Tap("TrophyScreen/CloseButton");
    Tap("TrophyButton");
    EXPECT_EQ(TextOf("TrophyScreen/Status"), "");
}

TEST_F(TrophyList, EachRowPaysItsOwnMilestoneOnceTheBestRatingHasReachedIt) {
    EnterAsGuest();
    Tap("TrophyButton");
    EXPECT_EQ(TextOf("TrophyScreen/Best"), "REWARDS FOR YOUR BEST RATING   ·   BEST: 1000 ELO");
    // The starting rating of 1000 lies below even the lowest milestone.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(TextOf(fmt::format("Tier{}/Claim", i)), "LOCKED");
        EXPECT_FALSE(IsPressable(fmt::format("Tier{}/Claim", i)));
    }
    Tap("TrophyScreen/CloseButton");

    Profile().bestElo = 2600;
    Tap("TrophyButton");
    TakeSounds();
    // Written out rather than read from the game's table, so that a changed payout is noticed.
    const int coins[] = {100, 150, 200, 250, 300, 400, 500, 750};
    // Claimed from the top down, so a row that paid the next unclaimed milestone instead of its
    // own would show the wrong amount.
    for (int i = 7; i >= 0; --i) {
        const std::string row = fmt::format("Tier{}", i);
        EXPECT_EQ(TextOf(row + "/Label"), fmt::format("{} ELO", Data::TrophyRoad::Tiers[i].elo));
        EXPECT_EQ(TextOf(row + "/Reward"), fmt::format("+{} COINS", coins[i]));
        Tap(row + "/Claim");
        EXPECT_EQ(TakeSounds(), (Texts{"click 1", "win 0.5"}));
        EXPECT_EQ(TextOf("TrophyScreen/Status"), fmt::format("+{} COINS!", coins[i]));
        EXPECT_EQ(TextOf(row + "/Reward"), "CLAIMED");
        EXPECT_EQ(Find(row).Get<Engine::Image>()->color, UI::MenuLayout::RowInDeck);
        EXPECT_FALSE(IsShown(row + "/Claim"));
    }
    // The eight rewards add up to 2650.
    EXPECT_EQ(StoredProfile().coins, 300 + 2650);
}

} // namespace

} // namespace Tavrin::Tests
