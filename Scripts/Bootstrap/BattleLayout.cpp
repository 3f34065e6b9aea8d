// The battle's interface, laid out on its own canvas and bound to the match with Blue as the player; the menus are
// built on the same canvas, over it.

#include "Engine/Scene/Scene.h"
#include "Engine/Ui/Canvas.h"
#include "Scripts/AI/AIController.h"
#include "Scripts/Bootstrap/GameBootstrap.h"
#include "Scripts/Core/Board/TeamVisuals.h"
#include "Scripts/UI/Battle/GameHUD.h"
#include "Scripts/UI/Battle/PlacementController.h"
#include "Scripts/UI/Battle/SettingsUI.h"

#include <fmt/core.h>

namespace Tavrin::Bootstrap {

using namespace Core;
using namespace Engine;
using namespace UI;

namespace {

// With the first card's cost badge, at the size of a selected card.
constexpr float HandStripWidth = 1040.0f;
// The offsets in `BuildCardSlot` centre exactly four slots on the strip, so another count needs
// other offsets too.
constexpr int CardSlotCount = 4;

constexpr Color CardSlotColor{0.22f, 0.25f, 0.34f, 1};
constexpr Color EnergyBackColor{0.14f, 0.15f, 0.20f, 1};
constexpr Color EnergyCellColor{0.07f, 0.08f, 0.11f, 1};
constexpr Color DetailColor{0.85f, 0.87f, 0.92f, 1};
constexpr Color CostColor{0.12f, 0.10f, 0.03f, 1};

} // namespace

// Runs after the match has been set up: the players, the energy, the profile, the factory and the
// game manager are all dereferenced on the way. The bars come before the HUD is bound, because it
// looks up the components that they add.
void GameBootstrap::BuildUI() {
    SceneObject& canvas = Scene::Create("HUDCanvas").Add<Canvas>().Owner();
    auto& hud = canvas.Add<GameHUD>();
    // The bars, the hand, the settings and the tutorial go in this frame. The countdown and the
    // game-over panel are children of the canvas itself, so they are laid out against all of it.
    SafeAreaFrame& safeArea = SafeAreaFrame::Create(canvas);
    SceneObject& frame = safeArea.Owner();

    timerLabel = BuildTopBar(canvas, frame);
    BuildTerritoryBar(canvas, frame);
    BuildBottomBar(canvas, frame);
    humanEnergy->OnOvertimeChanged.Subscribe(this, &GameBootstrap::HandleOvertimeChanged);
    cardHandUI = canvas.Add<CardHandUI>();
    // Binds the hand, the energy and the slots in one call, so the slots are built on the spot and
    // handed over complete. They are not kept here.
    cardHandUI->Bind(humanPlayer->CardHand(), humanEnergy.Get(), BuildCardSlots(safeArea));

    BuildGameOverPanel(canvas, canvas.Add<GameOverUI>());
    countdownText = CreateText(canvas, "Countdown", "3",
                               {.at = {0, 120},
                                .size = {800, 300},
                                .font = 220,
                                .color = UiKit::BrightGold,
                                .shadow = 6,
                                .shrinksToFit = true});
    // Starts hidden, with "3" as its first text. The handle is kept in a member so that it can be
    // shown and changed later.
    countdownText->Owner().SetActive(false);
    canvas.Add<SettingsUI>().Build(frame, gameManager.Get(), Team::Blue);
    tutorialUI = canvas.Add<TutorialUI>();
    tutorialUI->Build(frame);
    metaScreens = canvas.Add<MetaScreens>();
    metaScreens->Build(canvas, *profile, humanCollection, Callback(this, &GameBootstrap::OnPlayPressed),
                       Callback(this, &GameBootstrap::OnPlayRankedPressed));

    // The three `Build...Bar` calls above put these components on the canvas, so the lookups have
    // to follow them. The HUD is bound only when its four fields are filled.
    hud.EnergyBar = canvas.Get<EnergyBarUI>();
    hud.TerritorySlider = canvas.Get<TerritorySliderUI>();
    hud.Timer = canvas.Get<TimerUI>();
    hud.CardHand = cardHandUI;
    hud.Bind(gameManager.Get(), Team::Blue);
    // This goes on the bootstrap's own object, not on the canvas with the rest of the interface.
    Owner().Add<PlacementController>().Configure(*humanPlayer, *cardHandUI, gameManager.Get(), factory->SquareSprite);
    // The controller is optional: an opponent without one gets nothing to configure. `aiPlayer`
    // itself has to be set.
    if (auto* computer = aiPlayer->Owner().Get<AI::AIController>())
        computer->Configure(aiPlayer.Get(), gameManager.Get());
}

Text& GameBootstrap::BuildTopBar(SceneObject& canvas, SceneObject& safeArea) {
    // The offset is half the height, so the bar covers the top 192 units of the frame. The bottom
    // bar does the same with 163 and 326.
    SafeAreaFrame::CreateBar(safeArea, "TopBar", Anchor::AlongTop, {0, -96}, {0, 192});
    Text& label = CreateText(safeArea, "TimerText", "03:00",
                             {.anchors = Anchor::Top, .at = {0, -52}, .size = {300, 80}, .font = 64, .shadow = 3});
    // The component sits on the canvas, where `BuildUI` finds it again, while the label that it
    // writes to sits in the safe area.
    canvas.Add<TimerUI>().Bind(gameTimer.Get(), &label);
    return label;
}

void GameBootstrap::BuildTerritoryBar(SceneObject& canvas, SceneObject& safeArea) {
    // On a stretched axis the size is added to the parent's, so -220 leaves 110 free at each end.
    // The percentages use that room: the left one is 100 wide round 55 and ends at 105, just short
    // of the bar.
    const Image& bar = CreatePanel(safeArea, "TerritoryBG",
                                   {.anchors = Anchor::AlongTop,
                                    .at = {0, -140},
                                    .size = {-220, 44},
                                    .color = TeamVisuals::RedUnit,
                                    .catchesPointer = false});
    // Blue's fill lies over a bar in Red's colour, so whatever it does not cover reads as Red's.
    // One meter thus shows both sides.
    Image& fill = CreateMeter(bar.Owner(), "TerritoryFill", {10, 10}, TeamVisuals::BlueUnit);
    Text& player = CreateText(safeArea, "PlayerPct", "7%",
                              {.anchors = Anchor::TopLeft,
                               .at = {55, -140},
                               .size = {100, 44},
                               .font = 36,
                               .color = UiKit::PlayerText,
                               .shadow = 3});
    Text& opponent = CreateText(safeArea, "OpponentPct", "7%",
                                {.anchors = Anchor::TopRight,
                                 .at = {-55, -140},
                                 .size = {100, 44},
                                 .font = 36,
                                 .color = UiKit::OpponentText,
                                 .shadow = 3});
    // The fill and the player's label are both Blue's, so the team passed here has to stay Blue as
    // long as those colours and labels do.
    canvas.Add<TerritorySliderUI>().Bind(territorySystem.Get(), Team::Blue, &fill, &player, &opponent);
}

void GameBootstrap::BuildBottomBar(SceneObject& canvas, SceneObject& safeArea) {
    SafeAreaFrame::CreateBar(safeArea, "BottomBar", Anchor::AlongBottom, {0, 163}, {0, 326});
    const Image& bar = CreatePanel(safeArea, "EnergyBG",
                                   {.anchors = Anchor::AlongBottom,
                                    .at = {0, 38},
                                    .size = {-160, 54},
                                    .color = EnergyBackColor,
                                    .catchesPointer = false});
    // One cell for each point of the maximum, so the bar follows the energy system's limit without
    // a change here.
    const int cells = humanEnergy->MaxEnergy();
    // The shares of the bar's width where cells begin and end. Of ten cells, cell 3 runs from 0.3
    // to 0.4. Neighbours compute their common edge from the same index, so no rounding gap opens
    // between them, and the last ends at exactly 1.
    const auto edge = [&](int i) { return static_cast<float>(i) / static_cast<float>(cells); };
    EnergyBarUI::Cells fills;
    for (int i = 0; i < cells; ++i) {
        // The negative size insets each cell by 4 at the sides and 7 above and below, which leaves
        // gaps of 8 between neighbours.
        const Image& cell = CreateImage(bar.Owner(), fmt::format("EnergyCell{}", i),
                                        {.anchors = {{edge(i), 0}, {edge(i + 1), 1}},
                                         .size = {-8, -14},
                                         .color = EnergyCellColor,
                                         .sprite = &factory->SquareSprite,
                                         .catchesPointer = false});
        // Each meter is a child of its dark cell and covers it whole, so an empty one shows the
        // cell's colour. They are gathered from left to right.
        fills.emplace_back(CreateMeter(cell.Owner(), "Fill", {0, 0}, UiKit::Gold));
    }
    Text& count =
        CreateText(safeArea, "EnergyText", "5/10",
                   {.anchors = Anchor::BottomLeft, .at = {42, 38}, .size = {84, 40}, .font = 26, .shadow = 2});
    canvas.Add<EnergyBarUI>().Bind(humanEnergy.Get(), std::move(fills), &count);
}

// The slots sit in a strip that shrinks with a safe area narrower than the four of them.
std::vector<CardHandUI::CardSlot> GameBootstrap::BuildCardSlots(SafeAreaFrame& parent) {
    SceneObject& strip = UiKit::CreateGroup(parent.Owner(), "HandStrip", Anchor::Bottom, {0, 196});
    // The slots keep fixed offsets inside the strip. Only the strip is fitted to the safe area, so
    // the cards keep their proportions to one another.
    parent.KeepInside(strip, HandStripWidth);
    std::vector<CardHandUI::CardSlot> slots(CardSlotCount);
    for (int i = 0; i < CardSlotCount; ++i)
        slots[i] = BuildCardSlot(strip, i);
    return slots;
}

CardHandUI::CardSlot GameBootstrap::BuildCardSlot(SceneObject& strip, int index) {
    CardHandUI::CardSlot slot;
    // The centres fall at -375, -125, 125 and 375. At 230 wide the cards stand 20 apart and span
    // 980 from end to end, which leaves 30 at each side of the strip's 1040.
    slot.background = CreatePanel(strip, fmt::format("CardSlot{}", index),
                                  {.at = {-375 + 250 * index, 0}, .size = {230, 260}, .color = CardSlotColor});
    SceneObject& card = slot.background->Owner();
    // The button shares the background's object. The icon and the badge do not catch the pointer,
    // so a press on them still reaches it.
    slot.button = card.Add<Button>();
    slot.icon =
        CreateImage(card, "Icon", {.at = {0, 32}, .size = {150, 150}, .keepsAspect = true, .catchesPointer = false});
    slot.nameText = CreateText(
        card, "Name", "Card",
        {.anchors = Anchor::Bottom, .at = {0, 34}, .size = {218, 40}, .font = 26, .shadow = 3, .wraps = true});
    // A gold square where there is no circle picture.
    const Image& badge = CreateImage(card, "CostBadge",
                                     {.anchors = Anchor::TopLeft,
                                      .at = {14, -14},
                                      .size = {62, 62},
                                      .color = UiKit::Gold,
                                      .sprite = UiKit::CircleSprite(),
                                      .catchesPointer = false});
    // A child of the badge, so it moves and scales with it.
    slot.costText =
        CreateText(badge.Owner(), "Cost", "0", {.at = {0, 2}, .size = {62, 62}, .font = 38, .color = CostColor});
    return slot;
}

void GameBootstrap::BuildGameOverPanel(SceneObject& parent, GameOverUI& gameOverUI) {
    SceneObject& panel =
        CreateImage(parent, "GameOverPanel", {.anchors = Anchor::Stretch, .color = UiKit::Veil.WithAlpha(0.85f)})
            .Owner();
    // A sibling of the texts and buttons, made before them so that they lie over it. It spans 40 ±
    // 320, from -280 to 360, and everything below has to fit in that.
    CreatePanel(panel, "ResultCard",
                {.at = {0, 40}, .size = {860, 640}, .color = UiKit::PanelDark, .catchesPointer = false});
    Text& result =
        CreateText(panel, "ResultText", "VICTORY!", {.at = {0, 170}, .size = {900, 150}, .font = 110, .shadow = 5});
    Text& detail =
        CreateText(panel, "DetailText", "", {.at = {0, 88}, .size = {900, 60}, .font = 42, .color = DetailColor});
    // Up to five lines have to fit inside the card, between the detail line and the first button.
    Text& rewards = CreateText(panel, "RewardsText", "",
                               {.at = {0, -8},
                                .size = {820, 130},
                                .font = 32,
                                .color = UiKit::Gold,
                                .shadow = 3,
                                .lineSpacing = 0.7f,
                                .shrinksToFit = true});
    // Lets single words or numbers in the rewards carry a colour of their own, apart from the gold
    // of the rest.
    rewards.style.colorTags = true;
    // Its top edge is at -120 + 44 = -76, just under the rewards, whose box ends at -8 - 65 = -73.
    // Neither can grow without moving the other.
    Button& doubleUp = UiKit::CreateButton(
        panel, "DoubleButton", "2× REWARDS  ·  WATCH AD",
        {.at = {0, -120}, .size = {500, 88}, .font = 34, .color = UiKit::Gold, .labelColor = UiKit::InkOnGold});
    // This and the home button are 330 wide and centred at ±180, which leaves 30 between them.
    // Their lower edge, -277.5, is just inside the card.
    Button& playAgain =
        UiKit::CreateButton(panel, "PlayAgainButton", "REMATCH",
                            {.at = {-180, -225}, .size = {330, 105}, .font = 42, .color = UiKit::Green});
    Button& home = UiKit::CreateButton(panel, "HomeButton", "HOME",
                                       {.at = {180, -225}, .size = {330, 105}, .font = 42, .color = UiKit::Slate});
    // The three buttons are passed in another order than they were made in. They share one type,
    // so the compiler would not notice a swap.
    gameOverUI.Bind(*gameManager, Team::Blue, panel, result, detail, rewards, playAgain, home, doubleUp);
}

Image& GameBootstrap::CreateImage(SceneObject& parent, std::string name, const ImageLook& look) {
    return UiKit::CreateImage(parent, std::move(name), look);
}

Image& GameBootstrap::CreatePanel(SceneObject& parent, std::string name, const ImageLook& look) {
    return UiKit::CreatePanel(parent, std::move(name), look);
}

Text& GameBootstrap::CreateText(SceneObject& parent, std::string name, std::string content, const TextLook& look) {
    return UiKit::CreateText(parent, std::move(name), std::move(content), look);
}

void GameBootstrap::AddShadow(Text& text, float distance) {
    UiKit::AddShadow(text, distance);
}

// `margins` is the total for both sides: {10, 10} leaves 5 at each edge, and {0, 0} covers the
// parent.
Image& GameBootstrap::CreateMeter(SceneObject& parent, std::string name, Vec2 margins, Color color) {
    Image& meter = CreateImage(parent, std::move(name),
                               {.anchors = Anchor::Stretch,
                                .size = -margins,
                                .color = color,
                                .sprite = &factory->SquareSprite,
                                .catchesPointer = false});
    // A filled image shows only a share of itself. The share is not set here but left to the
    // component that the meter is bound to.
    meter.mode = Image::Mode::Filled;
    return meter;
}

} // namespace Tavrin::Bootstrap
