/*
 * Drives the deck editor and its card info overlay by taps, wheel turns and drags, and compares
 * what the rows and labels show with the player's profile. Each test starts on the home screen as
 * a guest whose deck holds five cards, and opens the editor itself. Profile() gives the data in
 * memory and StoredProfile() what has been saved, so a check against the second shows that an edit
 * was also kept. The row helpers scroll a row into full view before they tap it.
 */
#include "Engine/Ui/Image.h"
#include "Engine/Ui/LayoutRect.h"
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
    // Compares the exact colour, so a row counts as in the deck only with the layout's own
    // RowInDeck value.
    static bool IsGreen(const std::string& row) { return Find(row).Get<Image>()->color == UI::MenuLayout::RowInDeck; }
};

TEST_F(Deck, MayBeTooSmallWhileItIsEditedAndIsToppedUpOnTheWayOut) {
    Tap("DeckButton");
    // Discards the sounds made on the way here, so that the next call reports the row's click
    // alone.
    TakeSounds();
    EXPECT_EQ(TextOf("DeckScreen/Hint"), "5/8 BATTLE CARDS — TAP TO SWAP, i FOR DETAILS");
    TapRow("Warrior");
    EXPECT_EQ(TakeSounds(), Texts{"click 0.6"});
    EXPECT_EQ(TextOf("DeckScreen/Hint"), "PICK AT LEAST 5 CARDS (4/8)");
    EXPECT_EQ(StoredProfile().deck.size(), 4u);
    EXPECT_FALSE(IsGreen("Row_Warrior"));
    EXPECT_TRUE(IsGreen("Row_Gun Tower"));

    Tap("DeckScreen/CloseButton");
    // The deck of four was saved as it stood; closing the screen is what fills it up to five
    // again.
    EXPECT_EQ(StoredProfile().deck.size(), 5u);
}

TEST_F(Deck, TakesNewCardsAtItsEndUntilItIsFull) {
    for (const char* card : {"Tank", "Wisp", "Colossus"})
        Profile().unlockedCards.emplace_back(card);
    Tap("DeckButton");
    // The five cards at the start and these three make 8. Swarmling is not in the list above
    // because the guest already has it.
    TapRow("Swarmling");
    TapRow("Colossus");
    TapRow("Tank");
    const Texts full = StoredProfile().deck;
    ASSERT_EQ(full.size(), 8u);
    EXPECT_EQ(full.back(), "Tank");

    // Wisp is unlocked like the others, so the full deck alone turns it down, and the deck must
    // stay exactly as it was.
    TapRow("Wisp");
    EXPECT_EQ(TextOf("DeckScreen/Hint"), "DECK FULL — REMOVE A CARD FIRST");
    EXPECT_EQ(Profile().deck, full);
}

TEST_F(Deck, ARowShowsTheCardsProgressOrOnlyThatItIsLocked) {
    // One point short of the next level: 499 / 500 is a fill of 0.998. Warrior's 0 of 50 is the
    // other end, where no bar is drawn.
    Profile().GetOrCreateCardProgress("Scout") = {.cardName = "Scout", .level = 10, .experience = 499};
    Profile().GetOrCreateCardProgress("Warrior") = {.cardName = "Warrior", .level = 1, .experience = 0};
    Tap("DeckButton");

    const struct {
        const char* card;
        const char* name;
        const char* level;
        const char* xp;
        float fill;
        Color icon;
    } rows[] = {
        {"Scout", "SCOUT", "LV 10", "499/500", 0.998f, White},
        {"Warrior", "WARRIOR", "LV 1", "0/50", 0, White},
        {"Sniper Tower", "???", "", "LOCKED", 0, UI::MenuLayout::Silhouette},
    };
    for (const auto& expected : rows) {
        const std::string row = std::string("Row_") + expected.card;
        EXPECT_EQ(TextOf(row + "/Name"), expected.name);
        EXPECT_EQ(TextOf(row + "/Level"), expected.level);
        EXPECT_EQ(TextOf(row + "/Xp"), expected.xp);
        EXPECT_EQ(Find(row + "/Icon").Get<Image>()->color, expected.icon) << row;
        const SceneObject& fill = Find(row + "/XpFill");
        // With no experience the bar's image is switched off, and its anchor then says nothing
        // worth checking.
        EXPECT_EQ(fill.Get<Image>()->IsEnabled(), expected.fill > 0) << row;
        if (expected.fill > 0) {
            EXPECT_NEAR(fill.Get<LayoutRect>()->anchorMax.x, expected.fill, 1e-5f);
        }
    }

    // Two columns on a pitch of 155, the last card at the right of the fourteenth line.
    const float scale = RectOf("DeckScreen/Viewport").Size().x / 920;
    // Dividing by the scale turns pixels into layout units. Fourteen lines of 155 are 2170, and 20
    // more for the margins make 2190. The first line's centre lies 90 below the top, so the last
    // one lies at 90 + 13 × 155 = 2105.
    const Rect content = RectOf("DeckScreen/Content");
    const Rect last = RectOf("Row_Colossus");
    EXPECT_NEAR(content.Size().y / scale, 2190, 0.1f);
    EXPECT_NEAR((content.max.y - last.Centre().y) / scale, 2105, 0.1f);
    EXPECT_NEAR((last.Centre().x - content.Centre().x) / scale, 225, 0.1f);
}

TEST_F(Deck, ADragScrollsWithoutChoosingAndTheListStaysWhereItWasLeft) {
    Tap("DeckButton");
    const Texts before = Profile().deck;
    const Vec2 start = RectOf("Row_Scout").Centre();
    host.Drag(start, start + Vec2{0, 600}, 4);
    // Gives the list time to glide to its end, where the last row rests 15 above the lower edge of
    // the viewport.
    host.RunFor(3);
    EXPECT_EQ(Profile().deck, before);
    EXPECT_NEAR(RectOf("Row_Colossus").min.y, RectOf("Viewport").min.y + 15, 0.1f);

    Tap("DeckScreen/CloseButton");
    Tap("DeckButton");
    // The same position after closing and reopening shows that the screen keeps its scroll offset.
    EXPECT_NEAR(RectOf("Row_Colossus").min.y, RectOf("Viewport").min.y + 15, 0.1f);
}

TEST_F(Deck, ALockedCardGivesAwayOnlyItsKindAndTheOverlayShieldsTheList) {
    Tap("DeckButton");
    const Texts before = Profile().deck;
    EXPECT_EQ(TextOf("Row_Sniper Tower/Name"), "???");
    EXPECT_EQ(TextOf("Row_Sniper Tower/Xp"), "LOCKED");

    // A tap on a locked row opens its details and leaves the deck alone.
    TapRow("Sniper Tower");
    EXPECT_EQ(OpenScreens(), (Texts{"DeckScreen", "CardInfoScreen"}));
    EXPECT_EQ(TextOf("CardInfoScreen/Title"), "???");
    EXPECT_EQ(TextOf("CardInfoScreen/Type"), "TOWER  ·  2×2 TILES  ·  TARGETS TROOPS & TOWERS");
    // One question mark for each of the six statistics, so even their number of digits stays
    // hidden.
    EXPECT_EQ(TextOf("StatValues"), "?\n?\n?\n?\n?\n?");

    // Aims at a row beneath the open overlay. If the tap got through, Scout would change its place
    // in the deck and the last check would fail.
    Tap("Row_Scout");
    Tap("CardInfoScreen/CloseButton");
    EXPECT_EQ(OpenScreens(), Texts{"DeckScreen"});
    EXPECT_EQ(Profile().deck, before);
}

TEST_F(Deck, CardInfoShowsTheStatisticsAtTheCardsLevel) {
    // Each level adds a tenth of the level 1 value, without compounding: at level 3, 100 becomes
    // 120 and 50 becomes 60; at level 10 they are 190 and 95. The other lines do not grow.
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
        // The level changes while the editor is open, so the overlay has to read it afresh each
        // time it opens.
        Profile().GetOrCreateCardProgress("Cannon Tower").level = expected.level;
        OpenInfo("Cannon Tower");
        EXPECT_EQ(TextOf("CardInfoScreen/Level"), expected.levelLine);
        EXPECT_EQ(TextOf("StatValues"), expected.values);
        EXPECT_EQ(TextOf("CardInfoScreen/Next"), expected.next);
        Tap("CardInfoScreen/CloseButton");
    }
    // The button was pressed three times, an odd number, so presses that also reached the row
    // could not cancel out and would leave the card outside the deck.
    EXPECT_TRUE(IsGreen("Row_Cannon Tower")) << "the press on the button also reached the row";

    // A troop has a speed on the sixth line, where the tower above has a dash.
    OpenInfo("Scout");
    EXPECT_TRUE(TextOf("StatValues").ends_with(" TILES/s"));
}

TEST_F(Deck, CardInfoSaysWhatATroopTargetsAndGivesItsTimesToOneDecimal) {
    const struct {
        const char* card;
        const char* type;
        const char* values;
    } cases[] = {
        {"Tank", "TROOP  ·  2×2 TILES  ·  TARGETS TOWERS ONLY", "5\n400\n40\n2 TILES\n1.5s\n1 TILES/s"},
        {"Interceptor", "TROOP  ·  1×1 TILES  ·  TARGETS TROOPS ONLY", "2\n65\n18\n1 TILES\n0.9s\n2.8 TILES/s"},
        {"Juggernaut", "TROOP  ·  2×2 TILES  ·  TARGETS TROOPS & TOWERS", "5\n250\n45\n2 TILES\n1.3s\n1.3 TILES/s"},
    };
    // A locked card would show question marks in place of its values.
    for (const auto& expected : cases)
        Profile().unlockedCards.emplace_back(expected.card);
    Tap("DeckButton");
    for (const auto& expected : cases) {
        OpenInfo(expected.card);
        EXPECT_EQ(TextOf("CardInfoScreen/Type"), expected.type);
        EXPECT_EQ(TextOf("StatValues"), expected.values);
        Tap("CardInfoScreen/CloseButton");
    }
}

} // namespace

} // namespace Tavrin::Tests
