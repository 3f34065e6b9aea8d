/*
 * Checks the economy and progress built on a player's profile: match rewards, packs, decks, daily
 * bonuses, quests, ranks and trophies. Operations change the shared profile in memory and save it,
 * so many tests look at the stored copy as well. The date comes from the host's device, which lets
 * a test move to another day or place midnight inside an operation. Quest tests rely on the device
 * starting on March 14th, 2026, as the date alone picks the quests.
 */
#include "Scripts/Data/CardNames.h"
#include "Scripts/Data/MetaGame.h"
#include "Scripts/Data/PlayerSettings.h"
#include "Scripts/Data/ProfileService.h"
#include "Scripts/Data/Quests.h"
#include "Scripts/Data/RankTiers.h"
#include "Scripts/Data/SubtractiveGenerator.h"
#include "Scripts/Data/TrophyRoad.h"
#include "Tests/Support/HostTest.h"

#include <climits>
#include <set>

namespace Tavrin::Data {

using namespace testing;
using namespace std::chrono;
using Names = MetaGame::Names;

class ProgressionTest : public Tests::HostTest {
protected:
    // Runs while the fixture's members are being initialised, which works because the base class
    // and its host are already built. Forgetting comes before loading, or the profile of an
    // earlier test would be returned.
    PlayerProfile& StartWithProfile() {
        StartEmpty();
        ProfileService::Forget();
        return ProfileService::Load();
    }

    // Reads the file instead of the shared profile, so an expectation on the result also shows
    // that the operation saved.
    PlayerProfile Stored() { return Engine::Json::Read<PlayerProfile>(host.storage.files["profile.json"]).value(); }

    PlayerProfile& profile = StartWithProfile();
    const Names names{CardNames.begin(), CardNames.end()};
    std::vector<MetaGame::PackDrop> drops;
};

TEST_F(ProgressionTest, MatchesPayByResultAndStreak) {
    enum Result { Win, Draw, Loss };
    // The streak bonus is 10 coins per win in a row from the second win and stops growing at 50. A
    // draw leaves the streak as it was, so the win after it is the third; a loss ends it. Both
    // deck cards rise together, hence two level ups at a time: 50 experience after two wins, then
    // 15 + 4 × 25 = 115 against the 100 needed.
    const std::pair<Result, const char*> matches[] = {
        {Win, "+100 COINS   ·   +25 XP PER CARD"},
        {Win, "+120 COINS   ·   +25 XP PER CARD\n2 WIN STREAK  +20   ·   2 LEVEL UPS!"},
        {Draw, "+60 COINS   ·   +15 XP PER CARD"},
        {Win, "+130 COINS   ·   +25 XP PER CARD\n3 WIN STREAK  +30"},
        {Win, "+140 COINS   ·   +25 XP PER CARD\n4 WIN STREAK  +40"},
        {Win, "+150 COINS   ·   +25 XP PER CARD\n5 WIN STREAK  +50"},
        {Win, "+150 COINS   ·   +25 XP PER CARD\n6 WIN STREAK  +50   ·   2 LEVEL UPS!"},
        {Loss, "+40 COINS   ·   +10 XP PER CARD"},
        {Win, "+100 COINS   ·   +25 XP PER CARD"},
    };
    profile.deck = {"Scout", "Tank"};
    for (const auto& [result, summary] : matches)
        EXPECT_EQ(MetaGame::ApplyMatchResult(profile, result == Win, result == Draw, false).summary, summary);

    // The nine payouts add up to 990 on top of the starting 250. The rank stays at 1000 because
    // the matches were not ranked.
    const PlayerProfile stored = Stored();
    EXPECT_THAT((std::array{stored.coins, stored.wins, stored.draws, stored.losses, stored.rank}),
                ElementsAre(250 + 990, 7, 1, 1, 1000));
}

TEST_F(ProgressionTest, DoublingGrantsTheRewardsAgainButCountsNoMatch) {
    profile.deck = {"Scout"};
    const auto rewards = MetaGame::ApplyMatchResult(profile, true, false, false);
    // The second 25 experience brings Scout to 50, which is the level up reported here. Coins go
    // from 250 to 450 while matches and streak stay at 1.
    EXPECT_EQ(MetaGame::DoubleMatchRewards(profile, rewards),
              "DOUBLED!  +200 COINS   ·   +50 XP PER CARD   ·   1 LEVEL UP!");
    EXPECT_THAT((std::array{Stored().coins, Stored().gamesPlayed, Stored().winStreak}), ElementsAre(450, 1, 1));
}

TEST(MetaGame, ExperienceFillsLevelsUpToTheTenth) {
    // A level costs 50 times its number, and what is left carries over: 200 from level 1 pays 50
    // and then 100, leaving 50 at level 3. At level 10 experience stops at 499, one short of what
    // another level would cost.
    const struct {
        int level, experience, amount, newLevel, newExperience;
    } cases[] = {{1, 40, 25, 2, 15}, {1, 0, 200, 3, 50}, {9, 440, 50, 10, 40}, {10, 480, 25, 10, 499}};
    for (const auto& c : cases) {
        PlayerProfile::CardProgress progress{"Scout", c.level, c.experience};
        EXPECT_EQ(MetaGame::AddCardXp(progress, c.amount), c.newLevel - c.level);
        EXPECT_THAT(progress, FieldsAre(_, c.newLevel, c.newExperience));
    }
}

TEST_F(ProgressionTest, AProfileWithoutCardsGetsTheStartersAndWhatItHasPlayedWith) {
    profile.deck = {"Tank", "Scout", "Nonsense"};
    // Wisp has risen above level 1 and so counts as played with. Raider is at level 1 without
    // experience and stays locked, and the deck's unknown name is dropped.
    profile.cardProgress = {{"Wisp", 2}, {"Raider", 1}};
    MetaGame::EnsureUnlocks(profile, names);
    EXPECT_THAT(Stored().unlockedCards, ElementsAre("Cannon Tower", "Gun Tower", "Shotgun Tower", "Scout", "Warrior",
                                                    "Swarmling", "Tank", "Wisp"));
}

TEST_F(ProgressionTest, AStoredDeckIsRepairedIntoAPlayableOne) {
    // Repair keeps the stored order, drops what is repeated, locked or unknown, and fills up to
    // five from the unlocked cards and then the starters. In the third case Scout and Bulwark
    // survive, and Wisp, Tank and Raider follow in unlocking order, with the unknown "Gone" passed
    // over. A deck that is too long is cut to eight.
    const struct {
        Names unlocked, stored, repaired;
    } cases[] = {
        {{}, {}, {"Cannon Tower", "Gun Tower", "Shotgun Tower", "Scout", "Warrior"}},
        {names, names, {names.begin(), names.begin() + 8}},
        {{"Wisp", "Gone", "Tank", "Raider", "Scout", "Phantom", "Bulwark"},
         {"Scout", "Colossus", "Scout", "Gone", "Bulwark"},
         {"Scout", "Bulwark", "Wisp", "Tank", "Raider"}},
        {{"Wisp", "Gun Tower"}, {}, {"Wisp", "Gun Tower", "Cannon Tower", "Shotgun Tower", "Scout"}},
    };
    for (const auto& c : cases) {
        profile = {.deck = c.stored, .unlockedCards = c.unlocked};
        EXPECT_EQ(MetaGame::GetValidDeck(profile, names), c.repaired);
        EXPECT_EQ(Stored().deck, c.repaired);
    }
}

TEST_F(ProgressionTest, APackCostsItsPriceAndACardIsNewOnlyOnce) {
    // One pack costs 100, so 199 pays for one and leaves 99, one coin too few for a second.
    profile.coins = 199;
    ASSERT_TRUE(MetaGame::TryOpenPack(profile, {"Tank"}, drops));
    ASSERT_THAT(drops, SizeIs(3));
    EXPECT_THAT(drops[0], FieldsAre("Tank", true, 0, 1, 0, 1, 0, 0));
    EXPECT_THAT(drops[1], FieldsAre("Tank", false, Gt(0), 1, 0, _, _, _));
    // The third drop must start at the level and experience where the second ended, since both
    // raise the same card.
    EXPECT_THAT(drops[2], FieldsAre("Tank", false, Gt(0), drops[1].levelAfter, drops[1].xpAfter, _, _, _));
    EXPECT_THAT(Stored().unlockedCards, ElementsAre("Tank"));

    EXPECT_FALSE(MetaGame::TryOpenPack(profile, names, drops));
    EXPECT_THAT(drops, IsEmpty());
    EXPECT_EQ(Stored().coins, 99);
}

TEST_F(ProgressionTest, PacksDropEveryCardAndTheWholeRangeOfExperience) {
    // With all cards unlocked beforehand, no drop is a new card carrying 0 experience, which would
    // add an extra amount to the set below.
    profile.unlockedCards = names;
    for (int pack = 0; pack < 300; ++pack)
        MetaGame::RollPackDrops(profile, names, drops);
    // RollPackDrops appends to the list, so it now holds the drops of all 300 packs. The amounts
    // from 20 to 50, both included, are 31 different values.
    std::set<int> amounts;
    for (const auto& drop : drops)
        amounts.insert(drop.xp);
    EXPECT_THAT(profile.cardProgress, SizeIs(names.size()));
    EXPECT_THAT(amounts, AllOf(SizeIs(31), Contains(20), Contains(50)));
}

TEST_F(ProgressionTest, ThreePacksADayAreFree) {
    // The second day shows that the count starts again at three after the first day has used it
    // up.
    for (int day = 0; day < 2; ++day, host.device.today += days(1)) {
        for (int left = 3; left > 0; --left) {
            EXPECT_EQ(MetaGame::AdPacksLeftToday(profile), left);
            EXPECT_TRUE(MetaGame::TryOpenAdPack(profile, names, drops));
        }
        EXPECT_FALSE(MetaGame::TryOpenAdPack(profile, names, drops));
    }
    EXPECT_EQ(Stored().coins, 250);
}

TEST_F(ProgressionTest, TheDailyBonusGrowsForAWeekAndRestartsAfterAGap) {
    // Eight daily claims from here run into January, so the streak has to survive the change of
    // month and year.
    host.device.today = year(2026) / 12 / 28;
    for (const int bonus : {50, 75, 100, 125, 150, 175, 200, 200}) {
        EXPECT_EQ(MetaGame::ClaimDailyBonus(profile), bonus);
        EXPECT_EQ(MetaGame::ClaimDailyBonus(profile), 0);
        host.device.today += days(1);
    }
    // The loop already ended on the day after the last claim. One more day leaves a whole day
    // unclaimed, and the streak starts again at 50.
    host.device.today += days(1);
    EXPECT_EQ(MetaGame::ClaimDailyBonus(profile), 50);
    EXPECT_EQ(Stored().coins, 250 + 1075 + 50);
}

// Each operation reads the date once, so a midnight in the middle of one leaves it wholly on the day it began.
TEST_F(ProgressionTest, AMidnightInsideAnOperationLeavesItWhollyOnTheDayItBegan) {
    host.device.today = year(2026) / 3 / 13;
    MetaGame::ClaimDailyBonus(profile);
    host.device.today += days(1);
    // The first reading of the date still gives the 14th and a later one would give the 15th, so
    // an operation that read twice would mix the two days.
    host.device.readsBeforeMidnight = 1;
    EXPECT_EQ(MetaGame::ClaimDailyBonus(profile), 75) << "the streak goes on";
    EXPECT_EQ(profile.lastLoginDay, "20260314");

    // March 14th's quests are win 2, play 3 and a pack; the 15th's play 3, win 2 and finish 2 ranked.
    host.device.today = year(2026) / 3 / 14;
    // On the 14th the win quest is first, on the 15th second. Progress of (2, 0, 0) therefore
    // shows which day's list was used.
    host.device.readsBeforeMidnight = 1;
    Quests::Report(profile, "win", 2);
    EXPECT_EQ(profile.questDay, "20260314");
    EXPECT_THAT(profile.questProgress, ElementsAre(2, 0, 0));

    // The clock is set back because the report above used up its midnight. Had the claim gone by
    // the 15th, the progress would belong to a past day and nothing would be paid.
    host.device.today = year(2026) / 3 / 14;
    host.device.readsBeforeMidnight = 1;
    EXPECT_EQ(Quests::Claim(profile, 0), 100) << "the quest that was reached is paid";
}

// Stored progress depends on these exact values. They were worked out apart from the game's code.
TEST_F(ProgressionTest, TheDateAloneDecidesTheQuests) {
    SubtractiveGenerator generator(20260314);
    std::vector<int> samples(100);
    std::generate(samples.begin(), samples.end(), [&] { return generator.Sample(); });
    EXPECT_THAT((std::array{samples[0], samples[1], samples[99]}), ElementsAre(1359923565, 307403468, 1337978306));
    // INT_MIN has no positive counterpart in an int, so a seed made positive by plain negation
    // would overflow.
    SubtractiveGenerator lowest(INT_MIN);
    EXPECT_THAT((std::array{lowest.Sample(), lowest.Sample(), lowest.Sample()}),
                ElementsAre(1559595546, 1755192844, 1649316172));

    const Names march14Onwards[] = {
        {"WIN 2 MATCHES", "PLAY 3 MATCHES", "OPEN 1 CARD PACK"},
        {"PLAY 3 MATCHES", "WIN 2 MATCHES", "FINISH 2 RANKED MATCHES"},
        {"FINISH 2 RANKED MATCHES", "WIN 2 MATCHES", "PLAY 5 MATCHES"},
        {"PLAY 5 MATCHES", "WIN 1 MATCH", "OPEN 1 CARD PACK"},
    };
    for (const Names& titles : march14Onwards) {
        const auto quests = Quests::TodaysQuests();
        EXPECT_EQ((Names{quests[0].Text(), quests[1].Text(), quests[2].Text()}), titles);
        host.device.today += days(1);
    }
}

TEST_F(ProgressionTest, AQuestPaysOnceAndOnlyOnItsOwnDay) {
    // Two packs are opened, one paid and one free, yet progress on the one-pack quest stops at its
    // target of 1.
    MetaGame::TryOpenPack(profile, names, drops);
    MetaGame::TryOpenAdPack(profile, names, drops);
    EXPECT_THAT(Stored().questProgress, ElementsAre(0, 0, 1));

    host.device.today += days(1); // Play 3, win 2, finish 2 ranked.
    EXPECT_EQ(Quests::Claim(profile, 2), 0);
    MetaGame::ApplyMatchResult(profile, true, false, true);
    // A ranked draw counts as played and as ranked but not as won, giving 2, 1 and 2.
    MetaGame::ApplyMatchResult(profile, false, true, true);
    EXPECT_THAT(Stored().questProgress, ElementsAre(2, 1, 2));

    const int coins = profile.coins;
    // Indexes outside the list pay nothing, and neither does quest 0 with two of its three matches
    // played. Quest 2 pays 80 once and then nothing.
    for (const auto& [index, paid] : {std::pair{-1, 0}, {3, 0}, {0, 0}, {2, 80}, {2, 0}})
        EXPECT_EQ(Quests::Claim(profile, index), paid) << index;
    EXPECT_EQ(Stored().coins, coins + 80);

    // A progress of 3 would finish the first quest, but the list has two entries instead of three
    // and is discarded before the claim is judged.
    profile.questProgress = {3, 2};
    EXPECT_EQ(Quests::Claim(profile, 0), 0) << "a list of the wrong length starts the day again";
}

TEST(RankTiers, EveryRatingHasARank) {
    const struct {
        int elo;
        const char* name;
        int floor, next;
    } cases[] = {
        {INT_MIN, "BRONZE III", 0, 600}, {499, "BRONZE III", 0, 600},          {500, "BRONZE III", 500, 600},
        {999, "SILVER II", 900, 1000},   {1099, "SILVER I", 1000, 1100},       {1100, "GOLD III", 1100, 1200},
        {2299, "MASTER I", 2200, 2300},  {2300, "GRANDMASTER", 2500, INT_MAX}, {INT_MAX, "GRANDMASTER", 2500, INT_MAX},
    };
    for (const auto& c : cases)
        EXPECT_THAT(RankTiers::GetRank(c.elo), FieldsAre(c.name, _, _, c.floor, c.next)) << c.elo;
}

TEST(RankTiers, ADivisionCrossedEitherWayIsAPromotionOrADemotion) {
    // A change of rank name decides, not a change of floor: from 400 to 510 the floor goes from 0
    // to 500, but both are BRONZE III. Within the top rank no gain is a promotion.
    const struct {
        int from, to;
        bool promoted, demoted;
    } cases[] = {{1095, 1105, true, false}, {1000, 1016, false, false}, {905, 895, false, true},
                 {1105, 1095, false, true}, {2300, 9000, false, false}, {400, 510, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(RankTiers::WasPromoted(c.from, c.to), c.promoted) << c.from << " to " << c.to;
        EXPECT_EQ(RankTiers::WasDemoted(c.from, c.to), c.demoted) << c.from << " to " << c.to;
    }
}

TEST_F(ProgressionTest, ATrophyPaysOnceTheBestRatingHasReachedIt) {
    const TrophyRoad::Tier& first = TrophyRoad::Tiers.front();
    // The best rating ever reached is what counts, not the current rank. One point short pays
    // nothing, and the claimed tier is stored by its rating of 1100.
    profile.bestElo = 1099;
    EXPECT_EQ(TrophyRoad::Claim(profile, first), 0);
    profile.bestElo = 1100;
    EXPECT_EQ(TrophyRoad::Claim(profile, first), 100);
    EXPECT_EQ(TrophyRoad::Claim(profile, first), 0);
    EXPECT_EQ(Stored().coins, 350);
    EXPECT_THAT(Stored().claimedTrophies, ElementsAre(1100));
}

TEST_F(ProgressionTest, PlayerSettingsTakeOnlyADeckOfOwnedCards) {
    PlayerSettings settings;
    for (const std::string& name : names)
        settings.ownedCards.push_back(std::make_shared<CardData>(CardData{.cardName = name}));
    const CardList deck(settings.ownedCards.begin(), settings.ownedCards.begin() + 5);
    // Six cards are an allowed number, so this deck can only be refused for the card that is not
    // owned.
    CardList withStranger = deck;
    withStranger.push_back(std::make_shared<CardData>(CardData{.cardName = "Stranger"}));

    EXPECT_FALSE(settings.SetDeck(settings.ownedCards));
    EXPECT_FALSE(settings.SetDeck(withStranger));
    // Neither refused deck was kept, so the settings still have no valid one.
    EXPECT_FALSE(settings.IsDeckValid());
    EXPECT_THAT(host.recorder.complaints,
                ElementsAre("Deck must contain between 5 and 8 cards!", "Player does not own card: Stranger"));
    EXPECT_TRUE(settings.SetDeck(deck));
    EXPECT_TRUE(settings.IsDeckValid());
}

} // namespace Tavrin::Data
