/*
 * Lists the collection in two scrolling columns and lets taps change the deck in the profile.
 * BuildList makes one row per card and keeps it in deckRows; RefreshDeck rewrites every row from
 * the profile, so the profile holds the state and the rows only show it. A tap goes through
 * ToggleDeckCard, which edits, saves and refreshes. GetValidDeck runs when the screen appears and
 * again on DONE, because in between the deck may fall below its minimum size.
 */
#include "Scripts/UI/Menus/DeckScreen.h"

#include "Engine/Foundation/Strings.h"
#include "Engine/Ui/ScrollView.h"
#include "Scripts/Data/MetaGame.h"
#include "Scripts/Data/ProfileService.h"

#include <fmt/format.h>

#include <algorithm>

namespace Tavrin::UI {

using namespace Engine;
using Data::MetaGame;

namespace {

constexpr float ListWidth = 920;
constexpr float ListMargin = 20;
constexpr float RowHeight = 140;
// Rows are 140 high, so a pitch of 155 leaves a gap of 15 between lines.
constexpr float RowPitch = 155;
// Row centres lie this far to either side of the middle. With rows 430 wide, that leaves 20
// between the columns and 20 at each edge of the list.
constexpr float ColumnOffset = 225;
constexpr float WheelSensitivity = 30;
constexpr float RowClickVolume = 0.6f;

} // namespace

void DeckScreen::BuildDeck(SceneObject& canvas) {
    const MenuLayout layout = FullscreenRoot(canvas, "DeckScreen", 0.88f);
    layout.Backdrop({0, 20}, {940, 1250});
    layout.Title("MY DECK", 540, 64);
    deckHint = layout.Text("Hint", "", {.at = {0, 455}, .size = {900, 50}, .font = 32, .color = UiKit::TextDim});
    BuildList(layout);
    layout.Button("CloseButton", "DONE", {.at = {0, -545}, .size = {340, 105}, .font = 40, .color = UiKit::Green},
                  Callback(this, &DeckScreen::OnDeckDonePressed));
}

void DeckScreen::BuildList(const MenuLayout& layout) {
    // The viewport's image is there only to catch the drags that begin between rows.
    SceneObject& viewport = UiKit::CreateImage(layout.Element(), "Viewport",
                                               {.at = {0, -35}, .size = {ListWidth, 900}, .color = {0, 0, 0, 0.001f}})
                                .Owner();
    // Without the mask, rows scrolled past the viewport's edges would be drawn over the hint above
    // and the button below.
    viewport.Get<LayoutRect>()->masksChildren = true;

    // Rounds up, so an odd last card still gets a line: 7 cards need (7 + 1) / 2 = 4 lines, and
    // the content is then 4 * 155 + 20 = 640 high.
    const std::size_t lineCount = (collection.size() + 1) / 2;
    const float height = static_cast<float>(lineCount) * RowPitch + ListMargin;
    LayoutRect& content =
        *UiKit::CreateGroup(viewport, "Content", Anchor::Top, {0, 0}, {ListWidth, height}).Get<LayoutRect>();
    // With its pivot at the top, the content hangs down from the viewport's upper edge, which is
    // why the rows below have negative y positions.
    content.pivot = {0.5f, 1};
    viewport.Add<ScrollView>(content).wheelSensitivity = WheelSensitivity;

    for (std::size_t i = 0; i < collection.size(); ++i) {
        const std::size_t line = i / 2;
        const Vec2 at{i % 2 == 0 ? -ColumnOffset : ColumnOffset,
                      -ListMargin - RowHeight / 2 - RowPitch * static_cast<float>(line)};
        deckRows.push_back(BuildRow(MenuLayout(content), *collection[i], at));
    }
}

DeckScreen::DeckRow DeckScreen::BuildRow(const MenuLayout& list, const Data::CardData& card, Vec2 at) {
    DeckRow row{.cardName = card.cardName};
    row.background = list.Row("Row_" + card.cardName, at, {430, RowHeight}, Anchor::Top);
    MenuLayout::MakePressable(*row.background, Callback(this, &DeckScreen::OnDeckRowPressed, card.cardName),
                              RowClickVolume);

    const MenuLayout layout(*row.background);
    row.icon =
        layout.Picture("Icon", {.anchors = Anchor::Left, .at = {58, 0}, .size = {92, 92}, .sprite = card.cardIcon});
    row.nameText = layout.Text("Name", Strings::ToUpper(card.cardName),
                               {.anchors = Anchor::Left,
                                .at = {225, 38},
                                .size = {230, 34},
                                .font = 22,
                                .align = TextAlign::Left,
                                .shadow = 2});
    row.levelText = layout.Text(
        "Level", "LV 1",
        {.anchors = Anchor::Right, .at = {-105, 38}, .size = {90, 34}, .font = 24, .color = UiKit::Gold, .shadow = 2});
    row.xpBar.Build(layout, {225, -12}, {190, 16});
    row.xpText = layout.Text(
        "Xp", "",
        {.anchors = Anchor::Right, .at = {-105, -38}, .size = {120, 26}, .font = 18, .color = UiKit::TextDim});

    Image& info = UiKit::CreateImage(layout.Element(), "InfoButton",
                                     {.anchors = Anchor::Right,
                                      .at = {-34, 0},
                                      .size = {50, 50},
                                      .color = {0.32f, 0.36f, 0.48f, 1},
                                      .sprite = UiKit::CircleSprite()});
    // A press target of its own inside the row: it opens the details, while the row itself toggles
    // the card.
    MenuLayout::MakePressable(info, Callback(this, &DeckScreen::OnDeckInfoPressed, card.cardName), RowClickVolume);
    MenuLayout(info).Text("Glyph", "i", {.at = {0, 1}, .size = {50, 50}, .font = 32}).style.bold = true;
    return row;
}

void DeckScreen::OnShown() {
    // Called for its effect on the profile, as the result is dropped. It has to come before the
    // refresh so that the rows show the repaired deck.
    MetaGame::GetValidDeck(profile, CardNames());
    RefreshDeck();
}

void DeckScreen::RefreshDeck() {
    for (const DeckRow& row : deckRows)
        RefreshRow(row);

    const auto count = std::ssize(profile.deck);
    deckHint->content =
        count >= MetaGame::MinDeckSize
            ? fmt::format("{}/{} BATTLE CARDS — TAP TO SWAP, i FOR DETAILS", count, MetaGame::MaxDeckSize)
            : fmt::format("PICK AT LEAST {} CARDS ({}/{})", MetaGame::MinDeckSize, count, MetaGame::MaxDeckSize);
}

void DeckScreen::RefreshRow(const DeckRow& row) {
    // A locked row returns before any progress is looked up. Both paths set the same six widgets,
    // so a card unlocked later is repainted in full.
    if (!MetaGame::IsUnlocked(profile, row.cardName)) {
        row.background->color = MenuLayout::RowBench;
        row.icon->color = MenuLayout::Silhouette;
        row.nameText->content = "???";
        row.levelText->content.clear();
        row.xpBar.Fill(0);
        row.xpText->content = "LOCKED";
        return;
    }
    const bool inDeck = std::find(profile.deck.begin(), profile.deck.end(), row.cardName) != profile.deck.end();
    const auto& progress = profile.GetOrCreateCardProgress(row.cardName);
    row.background->color = inDeck ? MenuLayout::RowInDeck : MenuLayout::RowBench;
    row.icon->color = White;
    row.nameText->content = Strings::ToUpper(row.cardName);
    row.levelText->content = fmt::format("LV {}", progress.level);
    row.xpBar.Fill(XpBar::Fraction(progress.level, progress.experience));
    row.xpText->content = fmt::format("{}/{}", progress.experience, MetaGame::XpForNextLevel(progress.level));
}

void DeckScreen::ToggleDeckCard(const std::string& cardName) {
    // A tap on a locked card opens its details instead and leaves the deck alone.
    if (!MetaGame::IsUnlocked(profile, cardName)) {
        menus.ShowCardInfo(cardName);
        return;
    }
    auto& deck = profile.deck;
    // A card already in the deck is taken out even if that leaves too few; RefreshDeck then
    // changes the hint to ask for more.
    if (const auto held = std::find(deck.begin(), deck.end(), cardName); held != deck.end()) {
        deck.erase(held);
    } else if (std::ssize(deck) < MetaGame::MaxDeckSize) {
        deck.push_back(cardName);
    } else {
        // The refresh rewrites the hint, so it must run before the message is set, or the message
        // would be lost at once. The deck has not changed here, so nothing is saved.
        RefreshDeck();
        deckHint->content = "DECK FULL — REMOVE A CARD FIRST";
        return;
    }
    Data::ProfileService::Save(profile);
    RefreshDeck();
}

void DeckScreen::OnDeckDonePressed() {
    MetaGame::GetValidDeck(profile, CardNames());
    menus.ShowHome();
}

} // namespace Tavrin::UI
