#include "Engine/Ui/Image.h"
#include "Scripts/UI/Menus/MenuLayout.h"
#include "Tests/Game/Menus/MenuTest.h"

namespace Tavrin::Tests {
namespace {

using namespace Engine;

class Deck : public MenuTest {
protected:
    void SetUp() override { EnterAsGuest(); }

    void TapRow(const std::string& cardName) { Tap(ScrollToRow(cardName)); }
    void OpenInfo(const std::string& cardName) { Tap(ScrollToRow(cardName) + "/InfoButton"); }
    static bool IsGreen(const std::string& row) { return Find(row).Get<Image>()->color == UI::MenuLayout::RowInDeck; }
};

TEST_F(Deck, MayBeTooSmallWhileItIsEditedAndIsToppedUpOnTheWayOut) {
    Tap("DeckButton");
    TakeSounds();
    EXPECT_EQ(TextOf("DeckScreen/Hint"), "5/8 BATTLE CARDS — TAP TO SWAP, i FOR DETAILS");
    TapRow("Warrior");
    EXPECT_EQ(TakeSounds(), Texts{"click 0.6"});
    EXPECT_EQ(TextOf("DeckScreen/Hint"), "PICK AT LEAST 5 CARDS (4/8)");
    EXPECT_EQ(StoredProfile().deck.size(), 4u);
    EXPECT_FALSE(IsGreen("Row_Warrior"));
    EXPECT_TRUE(IsGreen("Row_Gun Tower"));

    Tap("DeckScreen/CloseButton");
    EXPECT_EQ(StoredProfile().deck.size(), 5u);
}

TEST_F(Deck, TakesNewCardsAtItsEndUntilItIsFull) {
    for (const char* card : {"Tank", "Wisp", "Colossus"})
        Profile().unlockedCards.emplace_back(card);
    Tap("DeckButton");
    TapRow("Swarmling");
    TapRow("Colossus");
    TapRow("Tank");
    const Texts full = StoredProfile().deck;
    ASSERT_EQ(full.size(), 8u);
    EXPECT_EQ(full.back(), "Tank");

    TapRow("Wisp");
    EXPECT_EQ(TextOf("DeckScreen/Hint"), "DECK FULL — REMOVE A CARD FIRST");
    EXPECT_EQ(Profile().deck, full);
}

TEST_F(Deck, ADragScrollsWithoutChoosingAndTheListStaysWhereItWasLeft) {
    Tap("DeckButton");
    const Texts before = Profile().deck;
    const Vec2 start = RectOf("Row_Scout").Centre();
    host.Drag(start, start + Vec2{0, 600}, 4);
    host.RunFor(3);
    EXPECT_EQ(Profile().deck, before);
    EXPECT_NEAR(RectOf("Row_Colossus").min.y, RectOf("Viewport").min.y + 15, 0.1f);

    Tap("DeckScreen/CloseButton");
    Tap("DeckButton");
    EXPECT_NEAR(RectOf("Row_Colossus").min.y, RectOf("Viewport").min.y + 15, 0.1f);
}

TEST_F(Deck, ALockedCardGivesAwayOnlyItsKindAndTheOverlayShieldsTheList) {
    Tap("DeckButton");
    const Texts before = Profile().deck;
    EXPECT_EQ(TextOf("Row_Sniper Tower/Name"), "???");
    EXPECT_EQ(TextOf("Row_Sniper Tower/Xp"), "LOCKED");

    TapRow("Sniper Tower");
    EXPECT_EQ(OpenScreens(), (Texts{"DeckScreen", "CardInfoScreen"}));
    EXPECT_EQ(TextOf("CardInfoScreen/Title"), "???");
    EXPECT_EQ(TextOf("CardInfoScreen/Type"), "TOWER  ·  2×2 TILES  ·  TARGETS TROOPS & TOWERS");
    EXPECT_EQ(TextOf("StatValues"), "?\n?\n?\n?\n?\n?");

    Tap("Row_Scout");
    Tap("CardInfoScreen/CloseButton");
    EXPECT_EQ(OpenScreens(), Texts{"DeckScreen"});
    EXPECT_EQ(Profile().deck, before);
}

TEST_F(Deck, CardInfoShowsTheStatisticsAtTheCardsLevel) {
    const struct {
        int level;
        const char* levelLine;
        const char* values;
        const char* next;
    } cases[] = {
        {1, "LEVEL 1", "3\n100\n50\n10 TILES\n5s\n—", "NEXT LEVEL: +10% HEALTH & DAMAGE"},
        {3, "LEVEL 3  ·  +20% STATS", "3\n120\n60\n10 TILES\n5s\n—", "NEXT LEVEL: +10% HEALTH & DAMAGE"},
        {10, "LEVEL 10  ·  +90% STATS", "3\n190\n95\n10 TILES\n5s\n—", "MAX LEVEL REACHED"},
    };
    Tap("DeckButton");
    for (const auto& expected : cases) {
        Profile().GetOrCreateCardProgress("Cannon Tower").level = expected.level;
        OpenInfo("Cannon Tower");
        EXPECT_EQ(TextOf("CardInfoScreen/Level"), expected.levelLine);
        EXPECT_EQ(TextOf("StatValues"), expected.values);
        EXPECT_EQ(TextOf("CardInfoScreen/Next"), expected.next);
        Tap("CardInfoScreen/CloseButton");
    }
    EXPECT_TRUE(IsGreen("Row_Cannon Tower")) << "the press on the button also reached the row";

    OpenInfo("Scout");
    EXPECT_TRUE(TextOf("StatValues").ends_with(" TILES/s"));
}

} // namespace

} // namespace Tavrin::Tests
