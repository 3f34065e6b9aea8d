/*
 * Plays the shop as a guest, by touch, and checks it through the texts, the sounds and the profile
 * it leaves behind. A pack is paid for and granted at the tap, and its slots are then revealed in
 * real time. The buttons are held until the reveal ends, which is what FinishReveal waits for.
 * TakeSounds empties the list it returns, so each check hears just what came since the last one.
 */
#include "Engine/Scene/Time.h"
#include "Engine/Ui/Image.h"
#include "Engine/Ui/LayoutRect.h"
#include "Scripts/Core/Services/AdService.h"
#include "Scripts/Data/CardNames.h"
#include "Tests/Game/Menus/MenuTest.h"

#include <gmock/gmock.h>

namespace Tavrin::Tests {
namespace {

using namespace Engine;

class Shop : public MenuTest {
protected:
    void SetUp() override { EnterAsGuest(); }

    // Drops the sounds made on the way, so that a test's first TakeSounds starts with the open
    // shop.
    void Open() {
        Tap("PacksButton");
        TakeSounds();
    }

    // With each card unlocked, a pack can bring only duplicates, and all start from the same level
    // and experience whatever is drawn.
    static void OwnEveryCard(int level, int experience) {
        Profile().unlockedCards.assign(Data::CardNames.begin(), Data::CardNames.end());
        for (const std::string_view name : Data::CardNames) {
            Profile().GetOrCreateCardProgress(name).level = level;
            Profile().GetOrCreateCardProgress(name).experience = experience;
        }
    }

    // Returns the real seconds that it took.
    double FinishReveal() {
        // A reveal that hangs fails the expectation at the limit of 20 instead of blocking the
        // run.
        const double start = Time::RealNow();
        EXPECT_TRUE(host.RunUntil([] { return IsPressable("BuyButton"); }, 20));
        return Time::RealNow() - start;
    }

    // The bar is filled by its right anchor: 0 is empty, 1 is the full width.
    static float FillOf(const std::string& slot) { return Find(slot + "/XpFill").Get<LayoutRect>()->anchorMax.x; }
};

TEST_F(Shop, APackNeedsAHundredCoinsAndIsPaidForBeforeItIsShown) {
    Profile().coins = 99;
    Open();
    Tap("BuyButton");
    EXPECT_EQ(TextOf("ShopScreen/Status"), "NOT ENOUGH COINS — WIN BATTLES TO EARN MORE");
    EXPECT_EQ(TakeSounds(), Texts{"click 1"});

    // The balance drops to 0 while the first slot is still hidden, so a reveal cut short cannot
    // give a pack away unpaid.
    Profile().coins = 100;
    Tap("BuyButton");
    EXPECT_EQ(TextOf("ShopScreen/Coins"), "YOUR COINS: 0");
    EXPECT_FALSE(IsShown("PackSlot0"));
    EXPECT_FALSE(IsPressable("BuyButton"));
    EXPECT_EQ(TakeSounds(), Texts{"place 1"});
}

TEST_F(Shop, OwnedCardsFillTheirBarsOnRealTime) {
    OwnEveryCard(9, 90);
    // Game time stands still from here; a reveal that waited on it would not reach its end.
    Time::SetScale(0);
    Open();
    Tap("BuyButton");
    EXPECT_NEAR(FinishReveal(), 3.54, 0.1);
    EXPECT_EQ(TakeSounds(), (Texts{"place 1", "click 0.7", "click 0.7", "click 0.7"}));

    const std::string gain = TextOf("PackSlot0/Status");
    ASSERT_THAT(gain, testing::MatchesRegex(R"(\+[0-9]+ XP)"));
    // The full bar of level 9 stands for 450 experience: a gain of 45, for example, fills (90 +
    // 45) / 450 = 0.3. std::stof accepts the plus sign and stops at the space before XP.
    EXPECT_NEAR(FillOf("PackSlot0"), (90 + std::stof(gain)) / 450, 1e-5f);
    EXPECT_EQ(RectOf("PackSlot2").Size(), Vec2(740, 196));
}

TEST_F(Shop, EachLevelGainedIsCelebratedAfterAFullBar) {
    OwnEveryCard(2, 240);
    Open();
    Tap("BuyButton");
    // 240 experience at level 2 is enough to carry the first card through two levels, and each
    // must be announced in turn, not just the last.
    for (const std::string level : {"3", "4"}) {
        ASSERT_TRUE(host.RunUntil([&] { return TextOf("PackSlot0/Status") == "LEVEL UP!  NOW LV " + level; }, 2));
        EXPECT_EQ(TextOf("PackSlot0/Level"), "LV " + level);
        EXPECT_FLOAT_EQ(FillOf("PackSlot0"), 1);
    }
    EXPECT_EQ(TakeSounds(), (Texts{"place 1", "click 0.7", "win 0.6", "win 0.6"}));
}

TEST_F(Shop, ANewCardArrivesWithTheBiggestPunchAndAnEmptyBar) {
    Profile().unlockedCards = {"Scout"};
    Open();
    Tap("BuyButton");
    ASSERT_TRUE(host.RunUntil([] { return IsShown("PackSlot0"); }, 1));
    EXPECT_EQ(TextOf("PackSlot0/Status"), "NEW CARD UNLOCKED!");
    // Measured on the first frame that shows the slot, while it is still swollen: more than 1036
    // wide against the 740 it rests at.
    EXPECT_GT(RectOf("PackSlot0").Size().x, 740 * 1.4f);
    EXPECT_FALSE(Find("PackSlot0/XpFill").Get<Image>()->IsEnabled());
    EXPECT_EQ(TakeSounds(), (Texts{"place 1", "win 0.7"}));
}

TEST_F(Shop, ARevealIgnoresBothOffersAndLeavingItLosesNothing) {
    Open();
    Tap("BuyButton");
    // Taken before any slot is shown; the stored profile must still equal it after the reveal is
    // abandoned.
    const std::string granted = Json::Write(Profile());
    TakeSounds();
    Tap("AdPackButton");
    Tap("BuyButton");
    EXPECT_EQ(TakeSounds(), Texts{});
    EXPECT_FALSE(IsShown("AdOverlay"));

    ASSERT_TRUE(host.RunUntil([] { return IsShown("PackSlot0"); }, 1));
    Tap("ShopScreen/CloseButton");
    Open();
    // Open has just discarded the sounds of closing and reopening, so anything heard in this time
    // would come from the abandoned reveal.
    host.RunFor(3);
    EXPECT_EQ(TakeSounds(), Texts{}) << "the stopped reveal went on behind the shop";
    EXPECT_FALSE(IsShown("PackSlot0") || IsShown("PackSlot1"));
    EXPECT_TRUE(IsPressable("BuyButton"));
    // A guest starts with 300 coins and the pack took 100.
    EXPECT_EQ(StoredProfile().coins, 200);
    EXPECT_EQ(Json::Write(StoredProfile()), granted);
}

TEST_F(Shop, ThereAreThreeFreePacksADay) {
    Open();
    for (const std::string left : {"3", "2", "1"}) {
        EXPECT_EQ(TextOf("AdPackButton"), "FREE (AD)  ·  " + left + " LEFT");
        Tap("AdPackButton");
        WatchAd();
        // The next round's tap would be ignored while the slots are still being revealed.
        FinishReveal();
        EXPECT_TRUE(IsShown("PackSlot2"));
    }
    EXPECT_EQ(TextOf("AdPackButton"), "FREE (AD)  ·  TOMORROW");
    EXPECT_FALSE(IsPressable("AdPackButton"));
    EXPECT_EQ(TextOf("ShopScreen/Coins"), "YOUR COINS: 300");

    // The shop is reopened after the date changes, and its offer must then count from three again.
    host.device.today += std::chrono::days(1);
    Tap("ShopScreen/CloseButton");
    Open();
    EXPECT_EQ(TextOf("AdPackButton"), "FREE (AD)  ·  3 LEFT");
    EXPECT_TRUE(IsPressable("AdPackButton"));
}

TEST_F(Shop, AnAdvertisementThatCannotBeShownCostsNoFreePack) {
    // Without a placeholder there is no advertisement to play, so the tap fails at once and the
    // day's count must stay at 0.
    Core::AdService::SetPlaceholder(nullptr);
    Open();
    Tap("AdPackButton");
    EXPECT_EQ(TextOf("ShopScreen/Status"), "AD DIDN'T FINISH — NO PACK THIS TIME");
    EXPECT_EQ(Profile().adPacksUsed, 0);
}

} // namespace

} // namespace Tavrin::Tests
