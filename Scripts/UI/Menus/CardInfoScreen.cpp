/*
 * Builds and fills an overlay that describes one card. BuildCardInfo creates the widgets once,
 * many of them with empty text; ShowCardInfo looks the card up, sets the icon and type line that
 * locked and unlocked cards share, and leaves the rest to DescribeUnlocked or DescribeLocked
 * before it shows the overlay. The statistics are two text blocks side by side, so their lines
 * must keep the same number and order.
 */
#include "Scripts/UI/Menus/CardInfoScreen.h"

#include "Engine/Foundation/Strings.h"
#include "Scripts/Data/MetaGame.h"

#include <fmt/format.h>

namespace Tavrin::UI {

using namespace Engine;
using Data::CardData;

namespace {

// The level line is worded from this, while StatValues scales by CardData::LevelScaleAt, so a
// change to either needs the other, and the "+10%" in DescribeUnlocked, to match.
constexpr int BonusPercentPerLevel = 10;

const char* TargetsOf(const CardData& card) {
    switch (card.targetFilter) {
    case Data::TargetFilter::TroopsOnly:
        return "TARGETS TROOPS ONLY";
    case Data::TargetFilter::TowersOnly:
        return "TARGETS TOWERS ONLY";
    default:
        return "TARGETS TROOPS & TOWERS";
    }
}

std::string TypeLine(const CardData& card) {
    return fmt::format("{}  ·  {}×{} TILES  ·  {}", card.unitType == Data::UnitType::Tower ? "TOWER" : "TROOP",
                       card.gridSize.x, card.gridSize.y, TargetsOf(card));
}

std::string LevelLine(int level) {
    if (level <= 1)
        return fmt::format("LEVEL {}", level);
    // The bonus counts the levels above the first: level 4 reads +30%, from (4 - 1) * 10.
    return fmt::format("LEVEL {}  ·  +{}% STATS", level, (level - 1) * BonusPercentPerLevel);
}

// Gives one value per line, in the order of the labels in BuildCardInfo. The level scales only
// health and damage; cost, range, cooldown and speed come straight from the card. A card that is
// not a troop gets a dash for its speed.
std::string StatValues(const CardData& card, int level) {
    const float scale = CardData::LevelScaleAt(level);
    const bool moves = card.unitType == Data::UnitType::Troop;
    return Strings::Join({std::to_string(card.energyCost), Strings::Fixed(scale * card.maxHealth, 0),
                          Strings::Fixed(scale * card.damage, 0), Strings::Fixed(card.attackRange, 0) + " TILES",
                          Strings::UpToOneDecimal(card.attackCooldown) + "s",
                          moves ? Strings::UpToOneDecimal(card.moveSpeed) + " TILES/s" : "—"},
                         "\n");
}

} // namespace

void CardInfoScreen::BuildCardInfo(SceneObject& canvas) {
    const MenuLayout layout = OverlayRoot(canvas, "CardInfoScreen", 0.9f);
    layout.Backdrop({0, 10}, {880, 1330});
    infoIcon = layout.Picture("Icon", {.at = {0, 445}, .size = {260, 260}});
    infoTitle = layout.Text("Title", "", {.at = {0, 265}, .size = {820, 74}, .font = 56, .shadow = 4});
    infoLevel =
        layout.Text("Level", "", {.at = {0, 195}, .size = {820, 48}, .font = 34, .color = UiKit::Gold, .shadow = 2});
    infoType = layout.Text("Type", "", {.at = {0, 140}, .size = {840, 44}, .font = 28, .color = UiKit::TextDim});
    infoDescription =
        layout.Text("Description", "",
                    {.at = {0, 55}, .size = {780, 110}, .font = 30, .color = MenuLayout::BodyText, .wraps = true});
    // Six lines that pair by position with those of StatValues and with the six question marks in
    // DescribeLocked.
    infoStatLabels = layout.Text(
        "StatLabels", "ENERGY COST\nHEALTH\nDAMAGE\nRANGE\nATTACK EVERY\nMOVE SPEED",
        {.at = {-170, -175}, .size = {340, 330}, .font = 32, .color = UiKit::TextDim, .align = TextAlign::Left});
    infoStatValues = layout.Text(
        "StatValues", "", {.at = {170, -175}, .size = {340, 330}, .font = 32, .align = TextAlign::Right, .shadow = 2});
    infoNext = layout.Text("Next", "", {.at = {0, -390}, .size = {820, 44}, .font = 28, .color = UiKit::TextDim});
    layout.Button("CloseButton", "CLOSE", {.at = {0, -510}, .size = {340, 105}, .font = 40, .color = UiKit::Slate},
                  Callback(this, &CardInfoScreen::OnCardInfoClosePressed));
}

void CardInfoScreen::ShowCardInfo(std::string_view cardName) {
    const Data::Card card = Data::FindCard(collection, cardName);
    if (!card)
        return;
    infoIcon->sprite = card->cardIcon;
    // A card without an icon disables the image, so the previous card's picture does not linger.
    infoIcon->SetEnabled(card->cardIcon != nullptr);
    infoType->content = TypeLine(*card);
    if (Data::MetaGame::IsUnlocked(profile, card->cardName))
        DescribeUnlocked(*card);
    else
        DescribeLocked();
    Show();
}

void CardInfoScreen::DescribeUnlocked(const CardData& card) {
    const int level = profile.GetOrCreateCardProgress(card.cardName).level;
    infoIcon->color = White;
    infoTitle->content = Strings::ToUpper(card.cardName);
    infoLevel->content = LevelLine(level);
    infoDescription->content = card.description;
    infoStatValues->content = StatValues(card, level);
    infoNext->content =
        level >= Data::MetaGame::MaxCardLevel ? "MAX LEVEL REACHED" : "NEXT LEVEL: +10% HEALTH & DAMAGE";
}

void CardInfoScreen::DescribeLocked() {
    infoIcon->color = MenuLayout::Silhouette;
    infoTitle->content = "???";
    infoLevel->content = "LOCKED";
    infoDescription->content = "Open card packs in the shop to unlock this card.";
    infoStatValues->content = "?\n?\n?\n?\n?\n?";
    // The widgets are reused from card to card, so without this the line of the last unlocked card
    // would stay.
    infoNext->content.clear();
}

} // namespace Tavrin::UI
