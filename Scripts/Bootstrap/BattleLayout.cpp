#include "Scripts/Bootstrap/BattleLayout.h"

#include "Engine/Scene/Scene.h"
#include "Engine/Ui/Canvas.h"
#include "Scripts/Core/Board/TeamVisuals.h"
#include "Scripts/UI/Battle/GameHUD.h"
#include "Scripts/UI/Battle/SafeAreaFrame.h"
#include "Scripts/UI/Battle/SettingsUI.h"

#include <fmt/core.h>

namespace Tavrin::Bootstrap {

using namespace Core;
using namespace Engine;
using namespace UI;

namespace {

// With the first card's cost badge, at the size of a selected card.
constexpr float HandStripWidth = 1040.0f;
constexpr int CardSlotCount = 4;

Image& CreateMeter(SceneObject& parent, std::string name, Vec2 margins, Color color, const Sprite& square) {
    Image& meter = UiKit::CreateImage(
        parent, std::move(name),
        {.anchors = Anchor::Stretch, .size = -margins, .color = color, .sprite = &square, .catchesPointer = false});
    meter.mode = Image::Mode::Filled;
    return meter;
}

TerritorySliderUI& BuildTerritoryBar(SceneObject& canvas, SceneObject& frame, TerritorySystem* territory,
                                     const Sprite& square) {
    const Image& bar = UiKit::CreatePanel(frame, "TerritoryBG",
                                          {.anchors = Anchor::AlongTop,
                                           .at = {0, -140},
                                           .size = {-220, 44},
                                           .color = TeamVisuals::RedUnit,
                                           .catchesPointer = false});
    Image& fill = CreateMeter(bar.Owner(), "TerritoryFill", {10, 10}, TeamVisuals::BlueUnit, square);
    Text& player = UiKit::CreateText(frame, "PlayerPct", "7%",
                                     {.anchors = Anchor::TopLeft,
                                      .at = {55, -140},
                                      .size = {100, 44},
                                      .font = 36,
                                      .color = UiKit::PlayerText,
                                      .shadow = 3});
    Text& opponent = UiKit::CreateText(frame, "OpponentPct", "7%",
                                       {.anchors = Anchor::TopRight,
                                        .at = {-55, -140},
                                        .size = {100, 44},
                                        .font = 36,
                                        .color = UiKit::OpponentText,
                                        .shadow = 3});

    auto& slider = canvas.Add<TerritorySliderUI>();
    slider.Bind(territory, Team::Blue, &fill, &player, &opponent);
    return slider;
}

EnergyBarUI& BuildEnergyBar(SceneObject& canvas, SceneObject& frame, EnergySystem& energy, const Sprite& square) {
    const Image& bar = UiKit::CreatePanel(frame, "EnergyBG",
                                          {.anchors = Anchor::AlongBottom,
                                           .at = {0, 38},
                                           .size = {-160, 54},
                                           .color = {0.14f, 0.15f, 0.20f, 1},
                                           .catchesPointer = false});
    const auto edge = [&](int i) { return static_cast<float>(i) / static_cast<float>(energy.MaxEnergy()); };
    EnergyBarUI::Cells fills;
    for (int i = 0; i < energy.MaxEnergy(); ++i) {
        const Image& cell = UiKit::CreateImage(bar.Owner(), fmt::format("EnergyCell{}", i),
                                               {.anchors = {{edge(i), 0}, {edge(i + 1), 1}},
                                                .size = {-8, -14},
                                                .color = {0.07f, 0.08f, 0.11f, 1},
                                                .sprite = &square,
                                                .catchesPointer = false});
        fills.emplace_back(CreateMeter(cell.Owner(), "Fill", {0, 0}, UiKit::Gold, square));
    }
    Text& count =
        UiKit::CreateText(frame, "EnergyText", "5/10",
                          {.anchors = Anchor::BottomLeft, .at = {42, 38}, .size = {84, 40}, .font = 26, .shadow = 2});

    auto& energyBar = canvas.Add<EnergyBarUI>();
    energyBar.Bind(&energy, std::move(fills), &count);
    return energyBar;
}

CardHandUI::CardSlot BuildCardSlot(SceneObject& strip, int index) {
    CardHandUI::CardSlot slot;
    slot.background =
        UiKit::CreatePanel(strip, fmt::format("CardSlot{}", index),
                           {.at = {-375 + 250 * index, 0}, .size = {230, 260}, .color = CardHandUI::affordableColor});
    SceneObject& card = slot.background->Owner();
    slot.button = card.Add<Button>();
    slot.icon = UiKit::CreateImage(card, "Icon",
                                   {.at = {0, 32}, .size = {150, 150}, .keepsAspect = true, .catchesPointer = false});
    slot.nameText = UiKit::CreateText(
        card, "Name", "Card",
        {.anchors = Anchor::Bottom, .at = {0, 34}, .size = {218, 40}, .font = 26, .shadow = 3, .wraps = true});
    const Image& badge = UiKit::CreateImage(card, "CostBadge",
                                            {.anchors = Anchor::TopLeft,
                                             .at = {14, -14},
                                             .size = {62, 62},
                                             .color = UiKit::Gold,
                                             .sprite = UiKit::CircleSprite(),
                                             .catchesPointer = false});
    slot.costText = UiKit::CreateText(badge.Owner(), "Cost", "0",
                                      {.at = {0, 2}, .size = {62, 62}, .font = 38, .color = {0.12f, 0.10f, 0.03f, 1}});
    return slot;
}

std::vector<CardHandUI::CardSlot> BuildCardSlots(SafeAreaFrame& frame) {
    SceneObject& strip = UiKit::CreateGroup(frame.Owner(), "HandStrip", Anchor::Bottom, {0, 196});
    frame.KeepInside(strip, HandStripWidth);
    std::vector<CardHandUI::CardSlot> slots(CardSlotCount);
    for (int i = 0; i < CardSlotCount; ++i)
        slots[i] = BuildCardSlot(strip, i);
    return slots;
}

void BuildGameOverPanel(SceneObject& canvas, GameOverUI& gameOverUI, GameManager& referee) {
    SceneObject& panel =
        UiKit::CreateImage(canvas, "GameOverPanel", {.anchors = Anchor::Stretch, .color = UiKit::Veil.WithAlpha(0.85f)})
            .Owner();
    UiKit::CreatePanel(panel, "ResultCard",
                       {.at = {0, 40}, .size = {860, 640}, .color = UiKit::PanelDark, .catchesPointer = false});
    Text& result = UiKit::CreateText(panel, "ResultText", "VICTORY!",
                                     {.at = {0, 170}, .size = {900, 150}, .font = 110, .shadow = 5});
    Text& detail = UiKit::CreateText(panel, "DetailText", "",
                                     {.at = {0, 88}, .size = {900, 60}, .font = 42, .color = {0.85f, 0.87f, 0.92f, 1}});
    // Up to five lines have to fit between the detail line and the first button.
    Text& rewards = UiKit::CreateText(panel, "RewardsText", "",
                                      {.at = {0, -8},
                                       .size = {820, 130},
                                       .font = 32,
                                       .color = UiKit::Gold,
                                       .shadow = 3,
                                       .lineSpacing = 0.7f,
                                       .shrinksToFit = true});
    rewards.style.colorTags = true;
    Button& doubleUp = UiKit::CreateButton(
        panel, "DoubleButton", "2× REWARDS  ·  WATCH AD",
        {.at = {0, -120}, .size = {500, 88}, .font = 34, .color = UiKit::Gold, .labelColor = UiKit::InkOnGold});
    Button& playAgain =
        UiKit::CreateButton(panel, "PlayAgainButton", "REMATCH",
                            {.at = {-180, -225}, .size = {330, 105}, .font = 42, .color = UiKit::Green});
    Button& home = UiKit::CreateButton(panel, "HomeButton", "HOME",
                                       {.at = {180, -225}, .size = {330, 105}, .font = 42, .color = UiKit::Slate});
    gameOverUI.Bind(referee, Team::Blue, panel, result, detail, rewards, playAgain, home, doubleUp);
}

} // namespace

BattleLayout BattleLayout::Build(GameManager& referee, const Sprite& square) {
    const PlayerController& player = *referee.GetController(Team::Blue);
    EnergySystem& energy = *player.Owner().Get<EnergySystem>();

    SceneObject& canvas = Scene::Create("HUDCanvas").Add<Canvas>().Owner();
    auto& hud = canvas.Add<GameHUD>();
    SafeAreaFrame& safeArea = SafeAreaFrame::Create(canvas);
    SceneObject& frame = safeArea.Owner();
    BattleLayout layout{.canvas = canvas};

    SafeAreaFrame::CreateBar(frame, "TopBar", Anchor::AlongTop, {0, -96}, {0, 192});
    layout.timerText =
        UiKit::CreateText(frame, "TimerText", "03:00",
                          {.anchors = Anchor::Top, .at = {0, -52}, .size = {300, 80}, .font = 64, .shadow = 3});
    hud.Timer = canvas.Add<TimerUI>();
    hud.Timer->Bind(referee.Timer(), layout.timerText.Get());
    hud.TerritorySlider = BuildTerritoryBar(canvas, frame, referee.Territory(), square);

    SafeAreaFrame::CreateBar(frame, "BottomBar", Anchor::AlongBottom, {0, 163}, {0, 326});
    hud.EnergyBar = BuildEnergyBar(canvas, frame, energy, square);
    hud.CardHand = layout.cardHandUI = canvas.Add<CardHandUI>();
    hud.CardHand->Bind(player.CardHand(), &energy, BuildCardSlots(safeArea));

    BuildGameOverPanel(canvas, canvas.Add<GameOverUI>(), referee);
    layout.countdownText = UiKit::CreateText(canvas, "Countdown", "3",
                                             {.at = {0, 120},
                                              .size = {800, 300},
                                              .font = 220,
                                              .color = UiKit::BrightGold,
                                              .shadow = 6,
                                              .shrinksToFit = true});
    layout.countdownText->Owner().SetActive(false);
    canvas.Add<SettingsUI>().Build(frame, &referee, Team::Blue);
    layout.tutorialUI = canvas.Add<TutorialUI>();
    layout.tutorialUI->Build(canvas);

    hud.Bind(&referee, Team::Blue);
    return layout;
}

} // namespace Tavrin::Bootstrap
