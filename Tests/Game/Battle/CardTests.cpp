/*
 * Checks card records, the catalogue that builds them and the hand that deals from them. The
 * record tests need no scene, while the others use the factory, board and cards of the battle
 * fixture. Cards are handled through pointers, and much of what is tested rests on that: two cards
 * of the same name are still different cards, and a hand tells them apart by record. A hand takes
 * its collection first, is dealt during a step, and then draws a replacement for a card that is
 * played.
 */
#include "Scripts/Core/Match/CardHand.h"
#include "Tests/Game/Battle/BattleTest.h"

#include <climits>

namespace Tavrin::Tests {

using namespace Core;
using namespace Engine;
using Data::CardData;
using testing::ElementsAre;

using Cards = BattleTest;

TEST(CardRecord, ANewCardIsAPlainRangedTroopAtLevelOne) {
    const CardData card;
    EXPECT_EQ(card.cardName, "New Card");
    EXPECT_TRUE(card.description.empty());
    EXPECT_EQ(card.energyCost, 1);
    EXPECT_EQ(card.gridSize, Vec2i(1, 1));
    EXPECT_EQ(card.unitType, Data::UnitType::Troop);
    EXPECT_EQ(card.targetFilter, Data::TargetFilter::Both);
    EXPECT_EQ(card.attackType, Data::AttackType::Ranged);
    EXPECT_EQ(card.targetingMode, Data::TargetingMode::Nearest);
    EXPECT_EQ(std::tuple(card.maxHealth, card.damage, card.attackRange, card.attackCooldown, card.moveSpeed),
              std::tuple(100.0f, 10.0f, 3.0f, 1.0f, 1.0f));
    EXPECT_EQ(std::pair(card.level, card.experience), std::pair(1, 0));
    EXPECT_FALSE(card.cardIcon || card.unitPrefab || card.HasCustomAttack() || card.HasCustomTargeting() ||
                 card.HasCustomFilter());
}

TEST(CardRecord, EachLevelAddsATenthWithoutALimit) {
    EXPECT_EQ(CardData::LevelScaleAt(1), 1.0f);
    for (int level = 2; level <= 11; ++level)
        EXPECT_FLOAT_EQ(CardData::LevelScaleAt(level), 1.0f + 0.1f * static_cast<float>(level - 1)) << level;
    EXPECT_FLOAT_EQ(CardData::LevelScaleAt(0), 0.9f);
    // INT_MIN - 1 overflows in int arithmetic, and a wrapped result would be a large positive
    // level. The scale has to come out negative, as the straight line through the other levels
    // gives.
    EXPECT_LT(CardData::LevelScaleAt(INT_MIN), 0.0f);

    CardData card;
    card.level = 10;
    // Level 10 is nine steps above the first, a scale of 1 + 0.1 * 9 = 1.9, applied to the default
    // health of 100 and damage of 10.
    EXPECT_FLOAT_EQ(card.GetLeveledHealth(), 190);
    EXPECT_FLOAT_EQ(card.GetLeveledDamage(), 19);
}

TEST_F(Cards, ACustomSlotCountsOnlyWithABehaviourOfItsKind) {
    CardData card;
    // The slots accept the board although it is neither an attack behaviour nor a filter, so
    // testing them for null alone would give the wrong answer.
    card.customAttackBehavior = board.Get();
    card.customTargetFilter = board.Get();
    EXPECT_FALSE(card.HasCustomAttack());
    EXPECT_FALSE(card.HasCustomFilter());
}

TEST_F(Cards, EveryCallOfTheCatalogueMakesItsOwnRecordsInTheOrderOfTheNames) {
    Data::PlayerProfile profile;
    // Only Tank has progress beforehand. Building the catalogue adds the 27 missing records to the
    // profile, so the profile is an output as well as an input.
    profile.cardProgress.push_back({.cardName = "Tank", .level = 4, .experience = 7});
    const Data::CardList again = Bootstrap::CardLibrary::BuildAllCards(*factory, &profile);

    ASSERT_EQ(again.size(), 28u);
    EXPECT_EQ(Data::NamesOf(again), Bootstrap::CardLibrary::AllCardNames);
    EXPECT_EQ(profile.cardProgress.size(), 28u);
    for (std::size_t i = 0; i < again.size(); ++i) {
        const CardData& card = *again[i];
        EXPECT_NE(again[i], cards[i]);
        std::string id = card.cardName;
        std::erase(id, ' ');
        EXPECT_EQ(card.name, id);
        // Both comparisons work in two directions: a tower must carry the suffix and stand still,
        // and a troop must lack the suffix and be able to move.
        EXPECT_EQ(card.unitType == Data::UnitType::Tower, card.cardName.ends_with(" Tower")) << card.cardName;
        EXPECT_EQ(card.unitType == Data::UnitType::Tower, card.moveSpeed == 0) << card.cardName;
        EXPECT_TRUE(card.unitPrefab && card.cardIcon) << card.cardName;
        EXPECT_EQ(card.level, card.cardName == "Tank" ? 4 : 1);
        EXPECT_EQ(card.experience, card.cardName == "Tank" ? 7 : 0);
    }
    const std::size_t towers = std::count_if(
        again.begin(), again.end(), [](const Data::Card& card) { return card->unitType == Data::UnitType::Tower; });
    EXPECT_EQ(towers, 13u);
    const CardData& railgun = *Data::FindCard(again, "Railgun Tower");
    EXPECT_EQ(railgun.name, "RailgunTower");
    EXPECT_EQ(std::tuple(railgun.energyCost, railgun.gridSize.x, railgun.maxHealth, railgun.damage, railgun.attackRange,
                         railgun.attackCooldown, railgun.attackType),
              std::tuple(4, 2, 85.0f, 35.0f, 30.0f, 4.5f, Data::AttackType::Ranged));
    const CardData& guardian = *Data::FindCard(again, "Guardian");
    EXPECT_EQ(std::tuple(guardian.moveSpeed, guardian.targetFilter, guardian.attackType),
              std::tuple(1.4f, Data::TargetFilter::TroopsOnly, Data::AttackType::Melee));
}

// A hand on its own, as the controller and the computer use it.
class Hand : public BattleTest {
protected:
    // Gives a new hand its collection before the step that deals from it, because setting a
    // collection does not by itself change the cards held. The step has zero length, so no game
    // time passes. A second call replaces the handle with a fresh hand.
    CardHand& Deal(const std::vector<std::string_view>& names) {
        hand = Scene::Create("Hand").Add<CardHand>();
        Data::CardList collection;
        for (const std::string_view name : names)
            collection.push_back(CardNamed(name));
        hand->SetCardCollection(collection);
        host.Step(0);
        return *hand;
    }

    Handle<CardHand> hand;
};

TEST_F(Hand, ASmallCollectionWarnsAndLeavesTheHandShort) {
    Deal({"Scout", "Tank"});
    EXPECT_EQ(hand->CurrentHand().size(), 2u);
    // The matcher compares the whole list in order. Four failed draws are reported here although
    // only two places stay empty, so the number of complaints is not the number of missing cards.
    EXPECT_THAT(
        host.recorder.complaints,
        ElementsAre("Card collection (2) should be larger than hand size (4) or draws will starve.",
                    "All cards are already in hand! Cannot draw.", "All cards are already in hand! Cannot draw.",
                    "All cards are already in hand! Cannot draw.", "All cards are already in hand! Cannot draw."));

    host.recorder.complaints.clear();
    Deal({});
    EXPECT_TRUE(hand->CurrentHand().empty());
    EXPECT_THAT(host.recorder.complaints,
                ElementsAre(testing::StartsWith("Card collection (0)"), "Card collection is empty! Cannot draw.",
                            "Card collection is empty! Cannot draw.", "Card collection is empty! Cannot draw.",
                            "Card collection is empty! Cannot draw."));
}

TEST_F(Hand, OnlyTheVeryCardLeavesTheHandAndItsReplacementComesFromTheCollectionAsItIsNow) {
    Deal({"Scout", "Tank", "Wisp", "Raider", "Warrior"});
    Data::CardList shown = hand->CurrentHand();
    shown.clear();
    ASSERT_EQ(hand->CurrentHand().size(), 4u);

    // The twin has the name of a card that was dealt but is a separate record, so a lookup by name
    // would wrongly play it. A null card is refused too, and its complaint has an empty name
    // between two spaces.
    const Data::Card twin = Bootstrap::CardLibrary::BuildScout(*factory);
    EXPECT_FALSE(hand->PlayCard(twin));
    EXPECT_FALSE(hand->PlayCard(nullptr));
    EXPECT_THAT(host.recorder.complaints,
                testing::IsSupersetOf({"Card Scout is not in hand!", "Card  is not in hand!"}));

    const Data::CardList before = hand->CurrentHand();
    hand->SetCardCollection({CardNamed("Colossus"), twin});
    EXPECT_EQ(hand->CurrentHand(), before);
    // The first two plays bring in Colossus and the twin. The last two find nothing left to draw,
    // yet they still succeed, so the hand shrinks from four cards to two and index 2 is past its
    // end.
    for (const Data::Card& card : before)
        ASSERT_TRUE(hand->PlayCard(card));
    EXPECT_THAT(Data::NamesOf(hand->CurrentHand()), testing::UnorderedElementsAre("Colossus", "Scout"));
    EXPECT_EQ(hand->GetCardIndex(before[0]), -1);
    EXPECT_EQ(hand->GetCardAt(2), nullptr);
    EXPECT_EQ(hand->GetCardAt(-1), nullptr);
}

} // namespace Tavrin::Tests
