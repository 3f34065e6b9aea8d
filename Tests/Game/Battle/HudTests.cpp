/*
 * Compares the battle display with the state behind it by changing energy, tiles or the hand
 * directly and reading the texts, fills and colours that follow. The red computer player is
 * switched off, so only the test and the clock change the match. Some changes are read straight
 * after the call and others after host.Step(), which shows where the display answers at once and
 * where a frame is run first. Tests that need play under way call AwaitMatch() first, since the
 * match opens with a countdown.
 */
#include "Scripts/AI/AIController.h"
#include "Scripts/UI/Battle/CardHandUI.h"
#include "Scripts/UI/UiKit.h"
#include "Tests/Game/GameTest.h"

namespace Tavrin::Tests {

using namespace Core;
using namespace Engine;

// What the clock, the territory bar, the energy bar and the hand strip show of a practice match that the player has
// to himself, with a deck of towers that cost 3 or 4.
class Hud : public GameTest {
protected:
    void SetUp() override {
        LaunchTowerPractice();
        Player(Team::Red).Owner().Get<AI::AIController>()->SetEnabled(false);
    }

    static EnergySystem& Energy() { return *Player(Team::Blue).Owner().Get<EnergySystem>(); }
    static const Image& ImageAt(std::string_view path) { return *Find(path).Get<Image>(); }
    static const Image& EnergyCell(int cell) { return ImageAt(fmt::format("EnergyCell{}/Fill", cell)); }
    static const Image& Slot(int slot) { return ImageAt(fmt::format("CardSlot{}", slot)); }
};

TEST_F(Hud, TheTerritoryBarShowsWholePercentsOfThePaintedGroundAndHalvesGoToTheEvenNumber) {
    EXPECT_EQ(TextOf("TimerText"), "03:00") << "in the countdown";
    EXPECT_EQ(TextAt("TimerText").color, White);
    EXPECT_EQ(TextOf("PlayerPct"), "50%");
    EXPECT_EQ(TextOf("OpponentPct"), "50%");
    EXPECT_FLOAT_EQ(ImageAt("TerritoryFill").fillAmount, 0.5f);
    AwaitMatch();

    struct Case {
        int blue, red;
        const char* player;
        const char* opponent;
    };
    // One tile of eight is 12.5%, which goes to 12, while seven are 87.5%, which go to 88.
    // Likewise 37.5 and 62.5 become 38 and 62. Rounding halves to the even number keeps each pair
    // at 100, where rounding them up would give 101. With no painted ground the bar shows an even
    // split.
    const Case cases[] = {{1, 7, "12%", "88%"}, {3, 5, "38%", "62%"}, {0, 0, "50%", "50%"}, {2, 1, "67%", "33%"}};
    for (const Case& ground : cases) {
        PaintBoard(Team::Neutral);
        for (int x = 0; x < ground.blue + ground.red; ++x)
            Board().SetTileOwner({x, 0}, x < ground.blue ? Team::Blue : Team::Red);
        // Recounts the tiles now, so that the texts can be read without running a frame.
        Referee().Territory()->ForceUpdate();
        EXPECT_EQ(TextOf("PlayerPct"), ground.player) << ground.blue << " to " << ground.red;
        EXPECT_EQ(TextOf("OpponentPct"), ground.opponent) << ground.blue << " to " << ground.red;
        const float share = ground.blue + ground.red == 0
                                ? 0.5f
                                : static_cast<float>(ground.blue) / static_cast<float>(ground.blue + ground.red);
        // The fill follows the exact share and not the rounded text: 1 to 7 reads 12% but fills
        // 0.125.
        EXPECT_NEAR(ImageAt("TerritoryFill").fillAmount, share, 1e-6f);
    }
}

TEST_F(Hud, TheEnergyBarCountsWholePointsAndFillsTheCellThatIsComing) {
    AwaitMatch();
    // A tiny shortfall must not cost a whole point on the display. At 4.9995, for instance,
    // cutting off the fraction would show 4 and leave the fifth cell short of full.
    Energy().AddEnergy(-0.0005f);
    host.Step();
    EXPECT_EQ(TextOf("EnergyText"), "5/10");
    for (int cell = 0; cell < 5; ++cell)
        EXPECT_EQ(EnergyCell(cell).fillAmount, 1.0f) << cell;
    EXPECT_GT(EnergyCell(5).fillAmount, 0.0f);
    EXPECT_FLOAT_EQ(EnergyCell(5).fillAmount, Energy().RechargeProgress01());
    for (int cell = 6; cell < 10; ++cell)
        EXPECT_EQ(EnergyCell(cell).fillAmount, 0.0f) << cell;

    Energy().FillEnergy();
    host.Step();
    EXPECT_EQ(TextOf("EnergyText"), "10/10");
    for (int cell = 0; cell < 10; ++cell)
        EXPECT_EQ(EnergyCell(cell).fillAmount, 1.0f) << cell;

    // No step runs between the switch and the check, so the cells have to be recoloured within the
    // call.
    Energy().SetOvertimeMode(true);
    EXPECT_EQ(EnergyCell(9).color, UI::UiKit::Overtime);
    Energy().SetOvertimeMode(false);
    EXPECT_EQ(EnergyCell(9).color, UI::UiKit::Gold);
}

TEST_F(Hud, ASlotIsColouredByWhetherItsCardCanBePaidAndATapSelectsOrDeselectsIt) {
    constexpr Color Affordable{0.22f, 0.25f, 0.34f, 1};
    constexpr Color Unaffordable{0.13f, 0.14f, 0.18f, 1};
    constexpr Color Selected{0.95f, 0.75f, 0.2f, 1};
    AwaitMatch();
    UI::CardHandUI& strip = *Scene::Find<UI::CardHandUI>();
    std::vector<Data::Card> selections;
    strip.OnCardSelected.Subscribe([&](const Data::Card& card) { selections.push_back(card); });
    const auto cost = [](int slot) { return Player(Team::Blue).CardHand()->GetCardAt(slot)->energyCost; };
    int dear = 0;
    // Looks for the first card that costs 4. The search stops at slot 3 at the latest, so the
    // index stays valid and the assertion decides whether that card will do.
    while (dear < 3 && cost(dear) < 4)
        ++dear;
    ASSERT_EQ(cost(dear), 4) << "no card in the hand costs 4";

    // Leaves enough for a card of 3 but not for one of 4. The point given back below makes the
    // dearer card payable again.
    Energy().AddEnergy(-2);
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(Slot(slot).color, cost(slot) <= 3 ? Affordable : Unaffordable) << slot;
    }
    Energy().AddEnergy(1);
    EXPECT_EQ(Slot(dear).color, Affordable);

    const auto clicks = [&] {
        // The volume is part of the match, so a click played at another loudness is not counted.
        return std::count_if(host.recorder.sounds.begin(), host.recorder.sounds.end(), [](const auto& sound) {
            return sound.path.ends_with("click") && sound.playback.volume == 0.7f;
        });
    };
    // Taps far enough apart for the sound player to repeat a sound.
    const auto tap = [&](int slot) {
        Tap(fmt::format("CardSlot{}", slot));
        host.RunFor(0.1f);
    };
    const int other = (dear + 1) % 4;
    tap(dear);
    EXPECT_EQ(Slot(dear).color, Selected);
    EXPECT_EQ(Slot(dear).Owner().transform.scale, Vec2(1.08f));
    // Choosing another slot moves the selection in one go, with a single event for the new card
    // and none for the old. Tapping the selected slot again reports null, which makes three events
    // for three taps.
    tap(other);
    EXPECT_EQ(Slot(dear).color, Affordable);
    EXPECT_EQ(Slot(dear).Owner().transform.scale, Vec2(1.0f));
    tap(other);
    EXPECT_EQ(Slot(other).color, Affordable);
    const Data::CardList hand = Player(Team::Blue).CardHand()->CurrentHand();
    EXPECT_EQ(selections, (std::vector<Data::Card>{hand[dear], hand[other], nullptr}));
    EXPECT_EQ(clicks(), 3);

    // The count goes from three to four during this call: one event for the card picked, and no
    // null when the selection is dropped.
    PlayCard(dear, {12, 2});
    EXPECT_EQ(Player(Team::Blue).GetSpawnedUnits().size(), 1u);
    EXPECT_EQ(selections.size(), 4u) << "a new hand clears the selection without a word";
    EXPECT_EQ(strip.SelectedCard(), nullptr);
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_NE(Slot(slot).color, Selected) << slot;
}

TEST_F(Hud, AShortHandHidesTheSlotsItLeavesEmptyAndACardWithoutAPictureKeepsItsNameAndCost) {
    AwaitMatch();
    UI::CardHandUI& strip = *Scene::Find<UI::CardHandUI>();
    int selections = 0;
    strip.OnCardSelected.Subscribe([&](const Data::Card&) { ++selections; });
    // The list copies pointers, so removing the icon below changes the very record that the
    // player's collection holds.
    Data::CardList three(Player(Team::Blue).CardCollection().begin(), Player(Team::Blue).CardCollection().begin() + 3);
    three[0]->cardIcon = nullptr;
    CardHand& hand = *Player(Team::Blue).CardHand();
    hand.SetCardCollection(three);
    // Setting the collection leaves the old cards in the hand, so it has to be dealt again before
    // it can be short.
    hand.ResetHand();
    ASSERT_EQ(hand.CurrentHand().size(), 3u);

    EXPECT_FALSE(IsShown("CardSlot3"));
    // Taps the place where the hidden slot lies, to show that it no longer takes input.
    host.Tap(RectOf("CardSlot3").Centre());
    EXPECT_EQ(selections, 0);
    EXPECT_EQ(strip.SelectedCard(), nullptr);

    // The hand need not hold the cards in the order of the collection, so the slot is looked up.
    // The neighbour checked last wraps within the three filled slots: from slot 2 it is slot 0.
    const int bare = hand.GetCardIndex(three[0]);
    const std::string slot = fmt::format("CardSlot{}", bare);
    EXPECT_FALSE(Find(slot + "/Icon").Get<Image>()->IsEnabled());
    EXPECT_EQ(TextOf(slot + "/Name"), three[0]->cardName);
    EXPECT_EQ(TextOf(slot + "/CostBadge/Cost"), std::to_string(three[0]->energyCost));
    EXPECT_TRUE(Find(fmt::format("CardSlot{}/Icon", (bare + 1) % 3)).Get<Image>()->IsEnabled());
}

} // namespace Tavrin::Tests
